#pragma once

#include <SDL_events.h>
#include <cstdint>
#include <functional>
#include <set>

namespace rt {
class Stage;
}

namespace rt::window {

/// Turns SDL events into the stage's input calls and the app's activation cycle.
///
///  - Mouse (left button) and touch become presses in stage pixels. The first pointer down
///    drives the stage's pointer; a press that nothing on the display list takes, with its
///    moves and its release, goes on to the layer beneath through the fall-through hook, and so
///    do further fingers. Mouse events that SDL makes up from touches are ignored (the touches
///    themselves arrive).
///  - Keys go to the stage with the runtime's key codes: Escape and the Android back key are
///    the hardware back key, Backspace is Backspace. Typed text (SDL_TEXTINPUT) goes to the
///    stage, which hands it to the focused input field.
///  - Losing focus, being minimised or hidden, or the app going to the background deactivates
///    the stage once; gaining focus, being restored or coming back activates it once.
///  - A quit request or the window's close button sets `quitRequested`.
///
/// Ownership: the pump refers to the stage, which must outlive it.
class SdlEventPump final {
public:
    enum class PointerPhase { Down, Move, Up };
    /// Pointer ids: 0 for the mouse, the SDL finger id for touches.
    using PointerHook = std::function<void(PointerPhase, std::int64_t pointer, double x, double y)>;

    explicit SdlEventPump(Stage& stage);

    /// Stage pixels per window point on each axis (above 1 on high-density screens, where the
    /// drawable is larger than the window), and the window's size in points (touches come as
    /// fractions of it).
    void setWindowGeometry(int windowWidth, int windowHeight, double pixelsPerPointX, double pixelsPerPointY);
    void setPointerFallthrough(PointerHook hook) { fallthrough_ = std::move(hook); }

    /// Handles one event. Returns false when it asked to quit.
    bool handle(const SDL_Event& event);

    bool active() const { return active_; }
    bool quitRequested() const { return quit_; }

    /// The runtime's key code for an SDL key, 0 for keys the runtime has no code for.
    static std::uint32_t keyCode(SDL_Keycode key);
    /// The character a key types without modifiers other than shift, 0 for none.
    static std::uint32_t charCode(SDL_Keycode key, std::uint16_t modifiers);

private:
    void pointer(PointerPhase phase, std::int64_t id, double x, double y);
    void setActive(bool active);

    Stage& stage_;
    PointerHook fallthrough_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool active_ = true;
    bool quit_ = false;
    /// The pointer that drives the stage while it is down, and whether the stage took it.
    bool primaryDown_ = false;
    std::int64_t primaryId_ = 0;
    bool primaryFallsThrough_ = false;
    /// Further fingers, which only the layer beneath sees.
    std::set<std::int64_t> otherFingers_;
};

} // namespace rt::window
