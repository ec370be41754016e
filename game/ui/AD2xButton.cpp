#include "game/ui/AD2xButton.h"

#include "game/AD2xManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/mobile/ad/RewardedVideoType.h"

#include <chrono>

namespace game {

AD2xButton::AD2xButton() : BoostVideoButton(RewardedVideoType::ADX2, std::chrono::milliseconds(GET_TIME)) {}

void AD2xButton::update() {
    // In this order: below stage 4 the boost manager is not started from here.
    const auto& ads = ADMobUtil::getInstance();
    const bool shown =
        Framework::current().data && Framework::current().data->memoryLoad().isClear >= MIN_STAGE &&
        AD2xManager::getRemainingTime().count() <= 0 && ads && ads->isEnable() && ads->isRewardedVideoReady();
    setVisible(shown);
}

} // namespace game
