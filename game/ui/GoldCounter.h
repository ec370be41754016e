#pragma once

#include "game/utils/TweenManager.h"
#include "runtime/ListenerHandle.h"

#include <memory>

namespace rt {
class Event;
}

namespace game {

/// The lemon counter of the main stage (`tf_gold`, `tf_gold_short`, `tf_gold_sub`, `viewBG`,
/// `icon_gold`) and the play field's can pile: it listens to the currencies and the upgrade
/// levels and shows what they announce. A rise of the lemons counts up over COUNT_UP_SECONDS,
/// with the can-drop cue. One per run (a slot of the run, made at start-up after the save
/// store); the ending scenes and a game start ask it to refresh their fresh counter instances.
class GoldCounter final {
public:
    /// The count-up of the counter when lemons rise.
    static constexpr double COUNT_UP_SECONDS = 1.0;

    GoldCounter();

    /// Refreshes the lemon counter: counts up over COUNT_UP_SECONDS when lemons rose.
    void updateGold();
    /// Shows the can pile frame for the number of opened upgrade types.
    void updateCanBG();
    /// The amount the long counter shows at this moment.
    double goldDetail() const { return goldDetail_; }

private:
    void displayGold(double v);
    void onGoldChange(rt::Event& e);
    void onUpgradeChange(rt::Event& e);

    double previous_ = 0;
    double goldDetail_ = 0;
    double lastDisplayed_ = 0;
    TweenManager countUp_;
    rt::ListenerHandle goldChange_;
    rt::ListenerHandle upgradeChange_;
};

} // namespace game
