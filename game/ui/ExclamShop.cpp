/*
 * Records the first shop visit, using the saved mark as both condition and memory.
 */
#include "game/ui/ExclamShop.h"

#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/FirebaseManager.h"

namespace game {

void ExclamShop::tutoriCheck() {
    auto& data = *Framework::current().data;
    // A call at an earlier stage leaves the mark open, so the later first visit still counts.
    if (data.memoryLoad().isClear < ClearStage::IDLE || !data.isEnable(MarkFlag::EXCLAM_SHOP))
        return;
    data.saveEnable(MarkFlag::EXCLAM_SHOP);
    FirebaseManager::logEvent(FirebaseManager::EXCLAM_SHOP);
}

} // namespace game
