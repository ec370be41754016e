#include "game/ui/ExclamShop.h"

#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/FirebaseManager.h"

namespace game {

void ExclamShop::symbolReady() {
    frame_ = subscribe(rt::Event::ENTER_FRAME, this, &ExclamShop::onFrame);
}

void ExclamShop::onFrame(rt::Event&) {
    auto* run = Framework::tryCurrent();
    if (!run || !run->data || run->data->memoryLoad().isClear < ClearStage::IDLE)
        return;
    setVisible(run->data->isEnable(MarkFlag::EXCLAM_SHOP));
}

void ExclamShop::tutoriCheck() {
    auto& data = *Framework::current().data;
    if (data.memoryLoad().isClear < ClearStage::IDLE || !data.isEnable(MarkFlag::EXCLAM_SHOP))
        return;
    data.saveEnable(MarkFlag::EXCLAM_SHOP);
    FirebaseManager::logEvent(FirebaseManager::EXCLAM_SHOP);
}

} // namespace game
