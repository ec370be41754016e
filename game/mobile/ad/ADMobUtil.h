#pragma once

#include <functional>
#include <memory>

namespace game {

/// The ad network wrapper (banner, interstitial, rewarded video). Until its service wrapper is
/// built, ads count as not set up: nothing shows and every check answers "not ready".
class ADMobUtil final {
public:
    static std::shared_ptr<ADMobUtil> getInstance();

    void init();
    bool isEnable() const { return false; }
    bool isInterstitialReady() const { return false; }
    void showInterstitial(std::function<void()> onDismissed);
    void showBanner();
    void hideBanner();
};

} // namespace game
