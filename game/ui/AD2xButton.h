#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/Sprite.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace game {

/// The game screen's video button for 5 minutes of double earnings: shown from progress stage
/// 4 while no boost runs and a rewarded video has loaded. A tap in play state "grow" plays the
/// video; its reward starts the boost.
class AD2xButton final : public rt::Sprite {
public:
    static constexpr std::int32_t GET_TIME = 5 * 60 * 1000;
    static constexpr int MIN_STAGE = 4;

    AD2xButton();

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onClick(rt::Event& event);
    void onRewarded(rt::Event& event);

    std::vector<rt::ListenerHandle> outside_;
};

} // namespace game
