/*
 * Leaves the decision to show the button to a FirstPlacement callback and wires the click to a log
 * entry and the platform's achievements.
 */
#include "game/ui/AchievementButton.h"

#include "game/ClearStage.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/mobile/GameCenterManager.h"
#include "game/ui/FirstPlacement.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"

namespace game {

void AchievementButton::symbolReady() {
    stop();
    FirstPlacement::then(*this, [this] {
        // Either condition is enough; without game data `reached` is false and the upgrade level
        // alone decides.
        const bool reached = Framework::current().data &&
                             Framework::current().data->memoryLoad().isClear >= ClearStage::FIRST_ESCAPE;
        setVisible(UpgradeManager::getLevel(UpgradeManager::TYPE_QUALITY1) > 0 || reached);
    });
    addEventListener(rt::MouseEvent::CLICK, [](rt::Event&) {
        FirebaseManager::logEvent("game-achievement");
        GameCenterManager::showAchievements();
    });
}

} // namespace game
