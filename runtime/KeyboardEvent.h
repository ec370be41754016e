#pragma once

#include "runtime/Event.h"

#include <cstdint>

namespace rt {

/// A key press or release. Bubbles from the focused object to the stage. Cancelable, so a
/// listener can stop the default action (the stage's text editing, the platform's handling of
/// the back key).
class KeyboardEvent final : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    /// `keyCode` takes rt::Keyboard codes; `charCode` is the character typed, 0 for none.
    KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode = 0);

    std::uint32_t keyCode() const { return keyCode_; }
    std::uint32_t charCode() const { return charCode_; }

private:
    std::uint32_t keyCode_;
    std::uint32_t charCode_;
};

} // namespace rt
