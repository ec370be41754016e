#include "game/ui/AD2xMoreButton.h"

#include "game/AD2xManager.h"
#include "game/event/PlayGate.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/mobile/ad/RewardedVideoType.h"
#include "game/ui/AD2xButton.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"
#include "runtime/Timer.h"

namespace game {

AD2xMoreButton::AD2xMoreButton() : timer_(std::make_unique<rt::Timer>(POLL)) {
    timer_->addEventListener(rt::Timer::TIMER, [this](rt::Event&) { update(); });
    listen(rt::Event::ADDED_TO_STAGE, this, &AD2xMoreButton::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &AD2xMoreButton::onRemoved);
    listen(rt::MouseEvent::CLICK, this, &AD2xMoreButton::onClick);
}

AD2xMoreButton::~AD2xMoreButton() = default;

void AD2xMoreButton::update() {
    if (!Framework::current().data || Framework::current().data->memoryLoad().isClear < MIN_STAGE) {
        setVisible(false);
        return;
    }
    const auto left = AD2xManager::getRemainingTime().count();
    const auto& ads = ADMobUtil::getInstance();
    setVisible(left > 0 && left <= AD2xButton::GET_TIME && ads && ads->isEnable() &&
               ads->isRewardedVideoReady());
}

void AD2xMoreButton::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    outside_.clear();
    outside_.push_back(
        AD2xManager::dispatcher()->subscribe(AD2xManager::EVENT_CHANGE, [this](rt::Event&) { update(); }));
    outside_.push_back(
        ADMobUtil::dispatcher()->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); }));
    outside_.push_back(
        ADMobUtil::dispatcher()->subscribe(rt::Event::COMPLETE, [this](rt::Event& e) { onRewarded(e); }));
    timer_->start();
    update();
}

void AD2xMoreButton::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    timer_->stop();
    outside_.clear();
}

void AD2xMoreButton::onClick(rt::Event&) {
    if (!PlayGate::open())
        return;
    if (const auto& ads = ADMobUtil::getInstance())
        ads->showPendingRewardedVideo(RewardedVideoType::ADX2_MORE);
}

void AD2xMoreButton::onRewarded(rt::Event&) {
    const auto& ads = ADMobUtil::getInstance();
    if (!ads || ads->type() != RewardedVideoType::ADX2_MORE)
        return;
    AD2xManager::addTime(std::chrono::milliseconds(GET_TIME));
    update();
}

} // namespace game
