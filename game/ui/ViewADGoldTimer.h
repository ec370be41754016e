#pragma once

#include "runtime/MovieClip.h"

#include <chrono>
#include <memory>

namespace rt {
class Timer;
}

namespace game {

/// The lemon-bonus countdown of the game screen (text `tf_time`): shown while the hour runs
/// and the day's bonuses are not used up; looked at every second while on the stage.
class ViewADGoldTimer final : public rt::MovieClip {
public:
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr const char* TF_TIME = "tf_time";

    ViewADGoldTimer();
    ~ViewADGoldTimer() override;

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);

    std::unique_ptr<rt::Timer> timer_;
};

} // namespace game
