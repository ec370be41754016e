#pragma once

#include "game/ui/BoostVideoButton.h"

#include <chrono>
#include <cstdint>

namespace game {

/// The game screen's video button for 30 more minutes of double earnings: shown from progress
/// stage 4 during the last 5 minutes of a boost while a rewarded video has loaded. A tap in
/// play state "grow" plays the video; its reward extends the boost (to at most 35 minutes).
/// It looks again every second, because the boost's last minutes begin without an event.
class AD2xMoreButton final : public BoostVideoButton {
public:
    static constexpr std::int32_t GET_TIME = 30 * 60 * 1000;
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr int MIN_STAGE = 4;

    AD2xMoreButton();

    void update() override;
};

} // namespace game
