#pragma once

#include "game/ui/PollingClip.h"

#include <chrono>

namespace game {

/// The fever countdown of the game screen (text `tf_time`): hours and "H" from an hour on, else
/// minutes and seconds; hidden once fever time is ready. Looked at when it comes on the stage
/// and every second while there.
class ViewFeverTimer final : public PollingClip {
public:
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr const char* TF_TIME = "tf_time";

    ViewFeverTimer();

    void update() override;
};

} // namespace game
