/*
 * Puts a rewarded video between the yes click and answerYes, taking the ad dispatcher's COMPLETE
 * as the signal that the reward was earned.
 */
#include "game/popup/PopAskAd.h"

#include "game/mobile/ad/ADMobUtil.h"

namespace game {

std::shared_ptr<PopAskAd> PopAskAd::create() {
    return open<PopAskAd>(LINKAGE, "PopAskAd");
}

void PopAskAd::onYes(rt::Event&) {
    const auto& ads = ADMobUtil::getInstance();
    if (!ads || !ads->isRewardedVideoReady())
        return;
    reward_ = ADMobUtil::dispatcher()->subscribe(rt::Event::COMPLETE, this, &PopAskAd::onVideoReward);
    ads->rewardVideo(VIDEO_TAG);
}

void PopAskAd::onVideoReward(rt::Event&) {
    // A COMPLETE that belongs to another video tag is passed over, and the subscription stays in
    // place for this window's own.
    if (ADMobUtil::getInstance()->type() != VIDEO_TAG)
        return;
    reward_.reset();
    answerYes();
}

} // namespace game
