#pragma once

#include "runtime/MovieClip.h"

#include <chrono>
#include <memory>

namespace rt {
class Timer;
}

namespace game {

/// The fever countdown of the game screen (text `tf_time`): hours and "H" from an hour on, else
/// minutes and seconds; hidden once fever time is ready. Looked at when it comes on the stage
/// and every second while there.
class ViewFeverTimer final : public rt::MovieClip {
public:
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr const char* TF_TIME = "tf_time";

    ViewFeverTimer();
    ~ViewFeverTimer() override;

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onTick(rt::Event& event);

    std::unique_ptr<rt::Timer> timer_;
};

} // namespace game
