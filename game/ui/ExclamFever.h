#pragma once

#include "game/MarkFlag.h"
#include "game/ui/ExclamFlag.h"

namespace game {

/// The "!" of the fever mark: until the first fever time starts.
class ExclamFever final : public ExclamFlag {
public:
    ExclamFever() : ExclamFlag(MarkFlag::FIRST_FEVER) {}
};

} // namespace game
