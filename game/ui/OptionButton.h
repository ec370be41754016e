#pragma once

#include "game/ui/TouchButton.h"

namespace game {

/// The HUD's gear: shown from stage 2 on; a click while the pet is free opens the options.
class OptionButton final : public TouchButton {
protected:
    void symbolReady() override;
};

} // namespace game
