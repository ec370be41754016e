#pragma once

#include "game/ui/PollingClip.h"

#include <chrono>

namespace game {

/// The lemon-bonus countdown of the game screen (text `tf_time`): shown while the hour runs
/// and the day's bonuses are not used up; looked at every second while on the stage.
class ViewADGoldTimer final : public PollingClip {
public:
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr const char* TF_TIME = "tf_time";

    ViewADGoldTimer();

    void update() override;
};

} // namespace game
