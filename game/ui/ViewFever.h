#pragma once

#include "runtime/MovieClip.h"

#include <chrono>
#include <memory>

namespace rt {
class Timer;
}

namespace game {

/// The fever mark of the game screen: frame 1 while fever time cools down, frame 2 once it is
/// ready; looked at when it comes on the stage and every second while there.
class ViewFever final : public rt::MovieClip {
public:
    static constexpr std::chrono::milliseconds POLL{1000};

    ViewFever();
    ~ViewFever() override;

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onTick(rt::Event& event);

    std::unique_ptr<rt::Timer> timer_;
};

} // namespace game
