#include "game/mobile/ad/ADUtil.h"

#include "game/framework/Framework.h"
#include "game/mobile/ad/ADMobUtil.h"

namespace game {

ADUtil::State& ADUtil::state() {
    return Framework::current().slot<State>();
}

void ADUtil::init() {
    // The one AdMob wrapper of the run: a second one would set the same network up twice.
    state().util_ = ADMobUtil::getInstance();
    state().util_->init();
}

void ADUtil::showBanner() {
    if (state().util_)
        state().util_->showBanner();
}

void ADUtil::hideBanner() {
    if (state().util_)
        state().util_->hideBanner();
}

void ADUtil::showInterstitial() {
    if (state().util_)
        state().util_->showInterstitial();
}

bool ADUtil::isEnable() {
    return state().util_ && state().util_->isEnable();
}

} // namespace game
