#pragma once

#include "game/customParts/CustomPart.h"

namespace game {

/// The pet's eye part as the looks record has it (library clip "CEye").
class CEye final : public CustomPart {
public:
    CEye();
};

} // namespace game
