#pragma once

#include "game/customParts/CustomPart.h"

namespace game {

/// The pet's etc part as the looks record has it (library clip "CEtc").
class CEtc final : public CustomPart {
public:
    CEtc();
};

} // namespace game
