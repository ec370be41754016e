#pragma once

#include "runtime/render/Canvas.h"
#include "runtime/window/SdlEventPump.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rt {
class FrameLoop;
class InputRouter;
class Stage;
} // namespace rt

namespace rt::render {
class Renderer;
}

namespace rt::window {

/// The desktop window: shows the stage, feeds it input and drives the frame loop.
///
/// The window opens at the largest size of the design ratio that fits the screen (at most the
/// design size) and is resizable; the stage's size follows the window's drawable size in
/// pixels and the game stretches its own stage to it. Logic runs on the frame loop's pulse on
/// the runtime clock whatever the screen's refresh; drawing follows the screen: a frame is
/// drawn with the software renderer and shown (waiting for the display's refresh) whenever the
/// logic has moved on or the window needs it, and the loop sleeps in between.
///
/// Presses go through the input router, the same path the script mode takes.
///
/// Ownership: the front end refers to the input router (and its stage), the frame loop and the
/// renderer, which must outlive it; it owns the SDL window, renderer and texture and closes them when it
/// dies.
class SdlFrontEnd final {
public:
    struct Options {
        std::string title;
        /// The design stage, whose ratio the first window size keeps.
        int designWidth = 640;
        int designHeight = 960;
    };

    SdlFrontEnd(InputRouter& input, FrameLoop& loop, render::Renderer& renderer, Options options);
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    /// Opens the window. False (and logged) when there is no display or SDL refuses.
    bool open();
    /// Whether this machine has a display a window could open on (asked before a run is set
    /// up, so a machine without one can run headless instead).
    static bool displayAvailable();

    /// Runs once when the window is closed (or `requestQuit` is called), before `run` returns:
    /// where pending saves are written.
    void setQuitHandler(std::function<void()> handler) { onQuit_ = std::move(handler); }

    /// Runs until the window closes.
    void run();
    /// One pass of the loop: handles waiting events, runs what is due, draws when needed, then
    /// waits up to `maxWait` for the next event or due work. Returns false once quitting.
    bool step(std::chrono::milliseconds maxWait);
    /// Ends the run as closing the window does.
    void requestQuit();

    /// The last frame drawn (for a screenshot of the window, and tests).
    const render::Canvas& frame() const { return canvas_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }

private:
    /// Follows the window's drawable size: the stage, the canvas and the texture.
    void fitToWindow();
    void draw();
    void finish();

    Stage& stage_;
    FrameLoop& loop_;
    render::Renderer& renderer_;
    Options options_;
    SdlEventPump pump_;
    std::function<void()> onQuit_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool ownsVideo_ = false;
    render::Canvas canvas_;
    bool needsDraw_ = true;
    bool finished_ = false;
    std::uint64_t lastLogicFrame_ = 0;
    std::uint64_t framesDrawn_ = 0;
};

} // namespace rt::window
