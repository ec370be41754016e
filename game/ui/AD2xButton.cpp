#include "game/ui/AD2xButton.h"

#include "game/AD2xManager.h"
#include "game/event/PlayGate.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/mobile/ad/RewardedVideoType.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"

#include <chrono>

namespace game {

AD2xButton::AD2xButton() {
    listen(rt::Event::ADDED_TO_STAGE, this, &AD2xButton::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &AD2xButton::onRemoved);
    listen(rt::MouseEvent::CLICK, this, &AD2xButton::onClick);
}

void AD2xButton::update() {
    // In this order: below stage 4 the boost manager is not started from here.
    const auto& ads = ADMobUtil::getInstance();
    const bool shown =
        Framework::current().data && Framework::current().data->memoryLoad().isClear >= MIN_STAGE &&
        AD2xManager::getRemainingTime().count() <= 0 && ads && ads->isEnable() && ads->isRewardedVideoReady();
    setVisible(shown);
}

void AD2xButton::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    outside_.clear();
    outside_.push_back(
        AD2xManager::dispatcher()->subscribe(AD2xManager::EVENT_CHANGE, [this](rt::Event&) { update(); }));
    outside_.push_back(
        ADMobUtil::dispatcher()->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); }));
    outside_.push_back(
        ADMobUtil::dispatcher()->subscribe(rt::Event::COMPLETE, [this](rt::Event& e) { onRewarded(e); }));
    update();
}

void AD2xButton::onRemoved(rt::Event& event) {
    if (event.target() == this)
        outside_.clear();
}

void AD2xButton::onClick(rt::Event&) {
    if (!PlayGate::open())
        return;
    if (const auto& ads = ADMobUtil::getInstance())
        ads->showPendingRewardedVideo(RewardedVideoType::ADX2);
}

void AD2xButton::onRewarded(rt::Event&) {
    const auto& ads = ADMobUtil::getInstance();
    if (!ads || ads->type() != RewardedVideoType::ADX2)
        return;
    AD2xManager::addTime(std::chrono::milliseconds(GET_TIME));
    update();
}

} // namespace game
