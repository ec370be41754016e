/*
 * Builds an event around its payload, moving both type and value into place.
 */
#include "game/event/ValueEvent.h"

#include <utility>

namespace game {

ValueEvent::ValueEvent(std::string type, std::any v, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), value(std::move(v)) {}

} // namespace game
