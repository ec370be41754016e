/*
 * Opens the SDL window and runs the loop that joins input, game logic and drawing. Each step
 * empties the event queue into the pump, ticks the frame loop, draws if something changed, then
 * sleeps until the next event or due work. The canvas, the texture, the stage and the pump's
 * scales are sized together, because a press must land on the pixel that was drawn. The ways of
 * ending the run all meet in finish, which calls the quit handler at most once.
 */
#include "runtime/window/SdlFrontEnd.h"

#include "runtime/FrameLoop.h"
#include "runtime/InputRouter.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace rt::window {

SdlFrontEnd::SdlFrontEnd(InputRouter& input, FrameLoop& loop, render::Renderer& renderer, Options options)
    : stage_(*input.stage()), loop_(loop), renderer_(renderer), options_(std::move(options)), pump_(input) {}

SdlFrontEnd::~SdlFrontEnd() {
    // Taken down in the reverse order of creation, as the texture belongs to the renderer and the
    // renderer to the window. Each check allows for an opening that stopped halfway.
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
    if (ownsVideo_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlFrontEnd::displayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // SDL's "dummy" and "offscreen" drivers can report a display although nobody can see it, so
    // they do not count.
    const bool any = SDL_GetNumVideoDisplays() > 0 && std::string(SDL_GetCurrentVideoDriver()) != "dummy" &&
                     std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
    // Gives back only the start made above: SDL counts the starts of a subsystem, so video in use
    // elsewhere stays up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

bool SdlFrontEnd::open() {
    if (window_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("window: no video: ") + SDL_GetError());
        return false;
    }
    // Noted at once, so that the destructor releases the video subsystem even if the window or
    // renderer then fails.
    ownsVideo_ = true;

    // The largest size of the design ratio that fits the screen's usable area, at most the
    // design size.
    const double ratio = static_cast<double>(options_.designWidth) / std::max(1, options_.designHeight);
    int height = options_.designHeight;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leaves a tenth of the usable area free on each axis. For a 640 by 960 design on a usable
        // 1440 by 860, the limits are 960, 774 and 1944, so the window is 774 high and 516 wide.
        height = std::min({height, usable.h * 9 / 10, static_cast<int>(usable.w * 0.9 / ratio)});
    }
    height = std::max(height, 1);
    const int width = std::max(1, static_cast<int>(height * ratio + 0.5));

    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        Log::error(std::string("window: cannot open: ") + SDL_GetError());
        return false;
    }
    // Asks for a renderer that waits for the display's refresh; without one, SDL's software
    // renderer is tried before giving up.
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (sdlRenderer_ == nullptr)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_ == nullptr) {
        Log::error(std::string("window: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_StartTextInput();
    // Makes the texture and gives the stage its size before the first frame is drawn.
    fitToWindow();
    return true;
}

void SdlFrontEnd::fitToWindow() {
    int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    // If the renderer cannot tell its size, the window's points serve as pixels, which makes the
    // scale 1.
    if (SDL_GetRendererOutputSize(sdlRenderer_, &pixelsW, &pixelsH) != 0 || pixelsW <= 0 || pixelsH <= 0) {
        pixelsW = windowW;
        pixelsH = windowH;
    }
    pixelsW = std::max(pixelsW, 1);
    pixelsH = std::max(pixelsH, 1);
    pump_.setWindowGeometry(windowW, windowH, windowW > 0 ? static_cast<double>(pixelsW) / windowW : 1.0,
                            windowH > 0 ? static_cast<double>(pixelsH) / windowH : 1.0);
    // The canvas is uploaded whole, so the texture must have exactly its size. When nothing
    // changed both are kept, but a missing texture is tried again.
    if (canvas_.width() != pixelsW || canvas_.height() != pixelsH || texture_ == nullptr) {
        canvas_.resize(pixelsW, pixelsH);
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     pixelsW, pixelsH);
        if (texture_ == nullptr)
            Log::error(std::string("window: no texture: ") + SDL_GetError());
    }
    stage_.resize(pixelsW, pixelsH);
    needsDraw_ = true;
}

void SdlFrontEnd::draw() {
    renderer_.renderFrame(canvas_, stage_);
    ++framesDrawn_;
    // The canvas is already rendered and counted by now, so frame and framesDrawn move on even
    // with no texture to show.
    if (texture_ == nullptr)
        return;
    // The frame is opaque (the renderer starts from a solid background), so premultiplied and
    // straight colour agree and the pixels go up as they are.
    SDL_UpdateTexture(texture_, nullptr, canvas_.data(),
                      canvas_.width() * static_cast<int>(sizeof(render::Pixel)));
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
}

bool SdlFrontEnd::step(std::chrono::milliseconds maxWait) {
    if (finished_)
        return false;
    // Opens the window on the first step if open was not called. A failure ends the run through
    // finish, so the quit handler runs then too.
    if (window_ == nullptr && !open()) {
        finish();
        return false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            // Done while the queue is being read, so presses later in the same queue use the new
            // scales.
            fitToWindow();
        }
        pump_.handle(e);
    }
    // Checked before the tick, so no more logic runs once quitting is asked for.
    if (pump_.quitRequested()) {
        finish();
        return false;
    }
    const std::chrono::milliseconds wait = loop_.tick();
    // Several logic frames run in one tick lead to a single draw.
    if (loop_.frameCount() != lastLogicFrame_) {
        lastLogicFrame_ = loop_.frameCount();
        needsDraw_ = true;
    }
    // In the background the logic runs at a frame a second, so drawing costs nothing there.
    if (needsDraw_) {
        needsDraw_ = false;
        draw();
    }
    const auto sleep =
        std::clamp(std::min(wait, maxWait), std::chrono::milliseconds{0}, std::chrono::milliseconds{1000});
    // Passing no event pointer leaves the event in the queue for the next step to poll. A wait of
    // 16 ms with a limit of 1000 sleeps at most 16; zero or less skips the sleep.
    if (sleep.count() > 0)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(sleep.count()));
    return true;
}

void SdlFrontEnd::run() {
    while (step(std::chrono::milliseconds{1000})) {
    }
}

// Goes through the event queue like a real quit, so the handler runs from a step that polls the
// event and not inside this call.
void SdlFrontEnd::requestQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void SdlFrontEnd::finish() {
    if (finished_)
        return;
    // Set before the handler runs, so a handler that calls step gets false back and cannot start
    // the ending again.
    finished_ = true;
    if (onQuit_)
        onQuit_();
}

} // namespace rt::window
