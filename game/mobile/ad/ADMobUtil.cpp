#include "game/mobile/ad/ADMobUtil.h"

namespace game {

std::shared_ptr<ADMobUtil> ADMobUtil::getInstance() {
    static const auto instance = std::make_shared<ADMobUtil>();
    return instance;
}

void ADMobUtil::init() {}

void ADMobUtil::showInterstitial(std::function<void()> onDismissed) {
    if (onDismissed)
        onDismissed();
}

void ADMobUtil::showBanner() {}

void ADMobUtil::hideBanner() {}

} // namespace game
