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
    /// Takes the banner away and lets go of the wrapper.
    static void dispose();

private:
    static inline std::shared_ptr<IADUtil> util_;
};

} // namespace game
