#pragma once

#include "game/ui/BoostVideoButton.h"

#include <cstdint>

namespace game {

/// The game screen's video button for 5 minutes of double earnings: shown from progress stage
/// 4 while no boost runs and a rewarded video has loaded. A tap in play state "grow" plays the
/// video; its reward starts the boost.
class AD2xButton final : public BoostVideoButton {
public:
    static constexpr std::int32_t GET_TIME = 5 * 60 * 1000;
    static constexpr int MIN_STAGE = 4;

    AD2xButton();

    void update() override;
};

} // namespace game
