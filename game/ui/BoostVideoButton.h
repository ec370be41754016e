#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/Sprite.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Timer;
}

namespace game {

/// A game-screen button that plays a rewarded video for more double earnings. A tap in play
/// state "grow" asks for the video under its own tag; the reward of that tag alone adds the
/// button's time to the boost.
///
/// While on the stage it follows the boost, the ad network and, when given a poll interval, a
/// timer of its own; each of them asks the subclass's `update()` whether it shows.
class BoostVideoButton : public rt::Sprite {
public:
    ~BoostVideoButton() override;

    /// Shows the button when it may be tapped.
    virtual void update() = 0;

protected:
    BoostVideoButton(std::string videoType, std::chrono::milliseconds reward,
                     std::chrono::milliseconds poll = std::chrono::milliseconds::zero());

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onClick(rt::Event& event);
    void onRewarded(rt::Event& event);

    std::string videoType_;
    std::chrono::milliseconds reward_;
    std::unique_ptr<rt::Timer> timer_;
    std::vector<rt::ListenerHandle> outside_;
};

} // namespace game
