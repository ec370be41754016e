/*
 * Builds a bubbling, cancelable event that carries the typed text.
 */
#include "runtime/TextEvent.h"

#include <utility>

namespace rt {

TextEvent::TextEvent(std::string type, std::string text)
    : Event(std::move(type), true, true), text_(std::move(text)) {}

} // namespace rt
