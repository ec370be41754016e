#pragma once

#include "game/ui/TouchButton.h"

#include <cstdint>

namespace game {

/// The HUD's leaderboards button, shown from stage 2 on (frame 1 on Android, frame 2
/// elsewhere). A click while the pet is free marks the player as a game-services user, so that
/// escapes are submitted from then on, and opens the boards: all of them on Android, elsewhere
/// the ball board and the escape board by turns.
class RankingButton final : public TouchButton {
public:
    /// The presses of the run, for the boards' turns (a slot of the run).
    struct Turns {
        std::uint32_t count = 0;
    };
    static std::uint32_t& count();

protected:
    void symbolReady() override;

private:
    void onClick();
};

} // namespace game
