#pragma once

#include "runtime/Event.h"

namespace rt {

/// A pointer event on the display list. Bubbles. Positions are in stage pixels (stageX/Y) and
/// in the target's local coordinates (localX/Y), as at the time it was sent.
class MouseEvent final : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";

    MouseEvent(std::string type, double stageX, double stageY, double localX, double localY,
               bool buttonDown = false);

    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    double localX() const { return localX_; }
    double localY() const { return localY_; }
    /// Whether the pointer is pressed.
    bool buttonDown() const { return buttonDown_; }

private:
    double stageX_;
    double stageY_;
    double localX_;
    double localY_;
    bool buttonDown_;
};

} // namespace rt
