#pragma once

#include <memory>

namespace game {

class IADUtil;

/// A facade over whichever ad-network wrapper serves the game, reached only through IADUtil.
/// The game talks to ADMobUtil directly, so nothing starts this facade; before `init` every
/// call does nothing.
class ADUtil final {
public:
    ADUtil() = delete;

    /// Takes the AdMob wrapper behind IADUtil and starts it.
    static void init();
    static void showBanner();
    static void hideBanner();
    static void showInterstitial();
    static bool isEnable();

private:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        std::shared_ptr<IADUtil> util_;
    };
    static State& state();
};

} // namespace game
