#include "game/mobile/ad/ADUtil.h"

#include "game/mobile/ad/ADMobUtil.h"

namespace game {

void ADUtil::init() {
    // The one AdMob wrapper of the run: a second one would set the same network up twice.
    util_ = ADMobUtil::getInstance();
    util_->init();
}

void ADUtil::showBanner() {
    if (util_)
        util_->showBanner();
}

void ADUtil::hideBanner() {
    if (util_)
        util_->hideBanner();
}

void ADUtil::showInterstitial() {
    if (util_)
        util_->showInterstitial();
}

bool ADUtil::isEnable() {
    return util_ && util_->isEnable();
}

void ADUtil::dispose() {
    if (util_)
        util_->dispose();
    util_.reset();
}

} // namespace game
