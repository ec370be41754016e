/*
 * Builds a key event, always passing true for both of Event's flags.
 */
#include "runtime/KeyboardEvent.h"

#include <utility>

namespace rt {

KeyboardEvent::KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode)
    : Event(std::move(type), true, true), keyCode_(keyCode), charCode_(charCode) {}

} // namespace rt
