#pragma once

#include "game/customParts/CustomPart.h"

namespace game {

/// The pet's body part as the looks record has it (library clip "CBody").
class CBody final : public CustomPart {
public:
    CBody();
};

} // namespace game
