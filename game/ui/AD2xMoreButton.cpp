/*
 * Decides when the offer to extend a boost appears, leaving the tap, the video and the reward to
 * the base class.
 */
#include "game/ui/AD2xMoreButton.h"

#include "game/AD2xManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/mobile/ad/RewardedVideoType.h"
#include "game/ui/AD2xButton.h"

namespace game {

AD2xMoreButton::AD2xMoreButton()
    : BoostVideoButton(RewardedVideoType::ADX2_MORE, std::chrono::milliseconds(GET_TIME), POLL) {}

void AD2xMoreButton::update() {
    if (!Framework::current().data || Framework::current().data->memoryLoad().isClear < MIN_STAGE) {
        setVisible(false);
        return;
    }
    const auto left = AD2xManager::getRemainingTime().count();
    const auto& ads = ADMobUtil::getInstance();
    // AD2xButton needs a remaining time of 0 or less, so the two never show together: at 300000 ms
    // left this one may appear, at 300001 neither does.
    setVisible(left > 0 && left <= AD2xButton::GET_TIME && ads && ads->isEnable() &&
               ads->isRewardedVideoReady());
}

} // namespace game
