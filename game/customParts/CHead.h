#pragma once

#include "game/customParts/CustomPart.h"

namespace game {

/// The pet's head part as the looks record has it (library clip "CHead").
class CHead final : public CustomPart {
public:
    CHead();
};

} // namespace game
