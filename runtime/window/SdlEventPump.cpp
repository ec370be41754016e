/*
 * Sorts SDL events into pointer calls on the input router, key and text calls on the stage,
 * activation changes and a quit flag. Pointer positions are turned into stage pixels with the
 * sizes and scales last given to setWindowGeometry, so that call has to come before touches, whose
 * window size starts at zero. The quit flag is never cleared: once it is set, handle returns false
 * for later events as well, though it still passes them on.
 */
#include "runtime/window/SdlEventPump.h"

#include "runtime/InputRouter.h"
#include "runtime/Keyboard.h"
#include "runtime/Stage.h"

#include <cctype>

namespace rt::window {

// The router must already have its stage here, as the stage is looked up once and kept by
// reference.
SdlEventPump::SdlEventPump(InputRouter& input) : input_(input), stage_(*input.stage()) {}

void SdlEventPump::setWindowGeometry(int windowWidth, int windowHeight, double pixelsPerPointX,
                                     double pixelsPerPointY) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    // A scale of zero or less falls back to 1; otherwise every press would land on one line or be
    // mirrored.
    scaleX_ = pixelsPerPointX > 0 ? pixelsPerPointX : 1;
    scaleY_ = pixelsPerPointY > 0 ? pixelsPerPointY : 1;
}

// Left and right Shift or Control share one code, as do the two Enter keys. A letter is moved to
// its capital: 'q' is 113, and 113 - 97 + 65 gives 81, the code of 'Q'.
std::uint32_t SdlEventPump::keyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Keyboard::BACK;
    case SDLK_BACKSPACE:
        return Keyboard::BACKSPACE;
    case SDLK_TAB:
        return Keyboard::TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Keyboard::ENTER;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Keyboard::CONTROL;
    case SDLK_LEFT:
        return Keyboard::LEFT;
    case SDLK_UP:
        return Keyboard::UP;
    case SDLK_RIGHT:
        return Keyboard::RIGHT;
    case SDLK_DOWN:
        return Keyboard::DOWN;
    case SDLK_DELETE:
        return Keyboard::DELETE;
    case SDLK_MENU:
        return Keyboard::MENU;
    case SDLK_AC_SEARCH:
        return Keyboard::SEARCH;
    default:
        break;
    }
    // Letters by their upper-case code, digits and the space as themselves.
    if (key >= 'a' && key <= 'z')
        return static_cast<std::uint32_t>(key - 'a' + 'A');
    if ((key >= '0' && key <= '9') || key == ' ')
        return static_cast<std::uint32_t>(key);
    return 0;
}

std::uint32_t SdlEventPump::charCode(SDL_Keycode key, std::uint16_t modifiers) {
    // These three lie below 32, so the range check that follows would turn them away.
    if (key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_TAB)
        return static_cast<std::uint32_t>(key);
    if (key < 32 || key > 126)
        return 0;
    // Shift and Caps Lock cancel out: either one alone gives a capital, both together a small
    // letter. Only letters change, so Shift with '1' still gives '1'.
    const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
    if (key >= 'a' && key <= 'z' && upper)
        return static_cast<std::uint32_t>(std::toupper(key));
    return static_cast<std::uint32_t>(key);
}

// Several events can tell of one change, such as a minimised window that also loses focus, and
// just the first gets through. The pump starts active, so gaining focus when the window opens does
// not reach the stage. The flag changes before the stage is called, so a nested call with the same
// state stops here.
void SdlEventPump::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (active)
        stage_.activate();
    else
        stage_.deactivate();
}

void SdlEventPump::mouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        // Motion is passed on whether or not a button is held, and is handled first because its
        // event has no button field to test.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            input_.pointerMove(InputRouter::MOUSE, e.motion.x * scaleX_, e.motion.y * scaleY_);
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
        return;
    // Motion has already returned, so what is left is the left button going down or up.
    if (e.type == SDL_MOUSEBUTTONDOWN)
        input_.pointerDown(InputRouter::MOUSE, e.button.x * scaleX_, e.button.y * scaleY_);
    else
        input_.pointerUp(InputRouter::MOUSE, e.button.x * scaleX_, e.button.y * scaleY_);
}

void SdlEventPump::finger(const SDL_TouchFingerEvent& e) {
    // Finger ids are never the mouse's in practice, but keep them apart anyway.
    const InputRouter::PointerId id = e.fingerId == InputRouter::MOUSE ? -1 : e.fingerId;
    // Touches come as fractions of the window: 0.5 across a window 400 points wide at scale 2 is
    // pixel 400.
    const double x = e.x * windowWidth_ * scaleX_;
    const double y = e.y * windowHeight_ * scaleY_;
    if (e.type == SDL_FINGERDOWN)
        input_.pointerDown(id, x, y);
    else if (e.type == SDL_FINGERUP)
        input_.pointerUp(id, x, y);
    else
        input_.pointerMove(id, x, y);
}

bool SdlEventPump::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setActive(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setActive(true);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setActive(true);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        mouse(e);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e.tfinger);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::uint32_t code = keyCode(e.key.keysym.sym);
        const std::uint32_t ch = charCode(e.key.keysym.sym, e.key.keysym.mod);
        // Dropped only when there is neither a code nor a character. A comma has code 0 but
        // character 44, so it still goes to the stage.
        if (code == 0 && ch == 0)
            break;
        if (e.type == SDL_KEYDOWN)
            stage_.keyDown(code, ch);
        else
            stage_.keyUp(code, ch);
        break;
    }
    case SDL_TEXTINPUT:
        stage_.textInput(e.text.text);
        break;
    default:
        break;
    }
    return !quit_;
}

} // namespace rt::window
