#pragma once

#include "runtime/Event.h"

#include <any>
#include <string>

namespace game {

/// The game's one event that carries a payload (the change of a currency, a chosen part).
class ValueEvent final : public rt::Event {
public:
    ValueEvent(std::string type, std::any value, bool bubbles = false, bool cancelable = false);

    std::any value;
};

} // namespace game
