#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/Sprite.h"

#include <chrono>
#include <memory>
#include <vector>

namespace rt {
class Timer;
}

namespace game {

/// The double-earnings countdown of the game screen (text `tf_time`, "mm:ss"): shown from
/// progress stage 2 while a boost runs, looked at every second and at every change of the
/// boost.
class AD2xTimer final : public rt::Sprite {
public:
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr const char* TF_TIME = "tf_time";
    static constexpr int MIN_STAGE = 2;

    AD2xTimer();
    ~AD2xTimer() override;

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);

    std::unique_ptr<rt::Timer> timer_;
    std::vector<rt::ListenerHandle> outside_;
};

} // namespace game
