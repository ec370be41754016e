/*
 * Ties a button to the boost, the ad network and an optional timer for as long as it is on the
 * stage. Changes in any of them run the subclass's `update()`, which settles visibility. A click
 * only requests the video; the time is added later, when the ad network reports completion and the
 * tag matches.
 */
#include "game/ui/BoostVideoButton.h"

#include "game/AD2xManager.h"
#include "game/event/PlayGate.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"
#include "runtime/Timer.h"

namespace game {

BoostVideoButton::BoostVideoButton(std::string videoType, std::chrono::milliseconds reward,
                                   std::chrono::milliseconds poll)
    : videoType_(std::move(videoType)), reward_(reward) {
    // The default poll of zero creates no timer, hence the null checks before it is started or
    // stopped.
    if (poll > std::chrono::milliseconds::zero()) {
        timer_ = std::make_unique<rt::Timer>(poll);
        timer_->addEventListener(rt::Timer::TIMER, [this](rt::Event&) { update(); });
    }
    listen(rt::Event::ADDED_TO_STAGE, this, &BoostVideoButton::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &BoostVideoButton::onRemoved);
    listen(rt::MouseEvent::CLICK, this, &BoostVideoButton::onClick);
}

BoostVideoButton::~BoostVideoButton() = default;

void BoostVideoButton::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    outside_.clear();
    outside_.push_back(
        AD2xManager::dispatcher()->subscribe(AD2xManager::EVENT_CHANGE, [this](rt::Event&) { update(); }));
    outside_.push_back(
        ADMobUtil::dispatcher()->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); }));
    outside_.push_back(
        ADMobUtil::dispatcher()->subscribe(rt::Event::COMPLETE, [this](rt::Event& e) { onRewarded(e); }));
    if (timer_)
        timer_->start();
    update();
}

void BoostVideoButton::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    if (timer_)
        timer_->stop();
    outside_.clear();
}

void BoostVideoButton::onClick(rt::Event&) {
    if (!PlayGate::open())
        return;
    if (const auto& ads = ADMobUtil::getInstance())
        ads->showPendingRewardedVideo(videoType_);
}

void BoostVideoButton::onRewarded(rt::Event&) {
    const auto& ads = ADMobUtil::getInstance();
    // Every such button on the stage hears each completion. Comparing tags keeps one video from
    // paying out twice, for example both 5 and 30 minutes.
    if (!ads || ads->type() != videoType_)
        return;
    AD2xManager::addTime(reward_);
    update();
}

} // namespace game
