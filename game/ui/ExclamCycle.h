#pragma once

#include "game/MarkFlag.h"
#include "game/ui/ExclamFlag.h"

namespace game {

/// The "!" of the cycle button: until the first premium can.
class ExclamCycle final : public ExclamFlag {
public:
    ExclamCycle() : ExclamFlag(MarkFlag::FIRST_PREMIUM) {}
};

} // namespace game
