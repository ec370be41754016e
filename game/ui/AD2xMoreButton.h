#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/Sprite.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class Timer;
}

namespace game {

/// The game screen's video button for 30 more minutes of double earnings: shown from progress
/// stage 4 during the last 5 minutes of a boost while a rewarded video has loaded. A tap in
/// play state "grow" plays the video; its reward extends the boost (to at most 35 minutes).
class AD2xMoreButton final : public rt::Sprite {
public:
    static constexpr std::int32_t GET_TIME = 30 * 60 * 1000;
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr int MIN_STAGE = 4;

    AD2xMoreButton();
    ~AD2xMoreButton() override;

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onClick(rt::Event& event);
    void onRewarded(rt::Event& event);

    std::unique_ptr<rt::Timer> timer_;
    std::vector<rt::ListenerHandle> outside_;
};

} // namespace game
