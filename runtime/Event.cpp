/*
 * Takes over the type string; dispatch state keeps its defaults.
 */
#include "runtime/Event.h"

#include <utility>

namespace rt {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

} // namespace rt
