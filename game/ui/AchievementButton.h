#pragma once

#include "game/ui/TouchButton.h"

namespace game {

/// The HUD's achievements button: shown once quality1 has a level or from stage 4 on; a click
/// opens the platform's achievements in any play state.
class AchievementButton final : public TouchButton {
protected:
    void symbolReady() override;
};

} // namespace game
