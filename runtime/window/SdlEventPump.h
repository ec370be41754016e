#pragma once

#include <SDL_events.h>
#include <cstdint>

namespace rt {
class InputRouter;
class Stage;
} // namespace rt

namespace rt::window {

/// Turns SDL events into the stage's input calls and the app's activation cycle.
///
///  - Mouse (left button) and touch become presses in stage pixels, handed to the input router
///    with their pointer ids (the mouse as InputRouter::MOUSE, fingers by their SDL ids), which
///    decides between the display list and the GPU layer beneath. Mouse events that SDL makes
///    up from touches are ignored (the touches themselves arrive).
///  - Keys go to the stage with the runtime's key codes: Escape and the Android back key are
///    the hardware back key, Backspace is Backspace. Typed text (SDL_TEXTINPUT) goes to the
///    stage, which hands it to the focused input field.
///  - Losing focus, being minimised or hidden, or the app going to the background deactivates
///    the stage once; gaining focus, being restored or coming back activates it once.
///  - A quit request or the window's close button sets `quitRequested`.
///
/// Ownership: the pump refers to the input router and its stage, which must outlive it.
class SdlEventPump final {
public:
    explicit SdlEventPump(InputRouter& input);

    /// Stage pixels per window point on each axis (above 1 on high-density screens, where the
    /// drawable is larger than the window), and the window's size in points (touches come as
    /// fractions of it).
    void setWindowGeometry(int windowWidth, int windowHeight, double pixelsPerPointX, double pixelsPerPointY);

    /// Handles one event. Returns false when it asked to quit.
    bool handle(const SDL_Event& event);

    bool active() const { return active_; }
    bool quitRequested() const { return quit_; }

    /// The runtime's key code for an SDL key, 0 for keys the runtime has no code for.
    static std::uint32_t keyCode(SDL_Keycode key);
    /// The character a key types without modifiers other than shift, 0 for none.
    static std::uint32_t charCode(SDL_Keycode key, std::uint16_t modifiers);

private:
    /// Mouse events SDL makes up from touches are dropped: the touches come themselves.
    void mouse(const SDL_Event& e);
    void finger(const SDL_TouchFingerEvent& e);
    void setActive(bool active);

    InputRouter& input_;
    Stage& stage_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool active_ = true;
    bool quit_ = false;
};

} // namespace rt::window
