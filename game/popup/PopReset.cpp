#include "game/popup/PopReset.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/SceneName.h"
#include "game/popup/OpenWindow.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"

namespace game {

std::shared_ptr<PopReset> PopReset::create() {
    FirebaseManager::logEvent(FirebaseManager::TITLE2_RESET);
    return openWindow<PopReset>(LINKAGE);
}

void PopReset::symbolReady() {
    auto self = std::static_pointer_cast<PopReset>(shared_from_this());
    if (auto reset = getChildByName("btn_reset"))
        reset->listen(rt::MouseEvent::CLICK, self, &PopReset::onReset);
    if (auto close = getChildByName("btn_close"))
        close->listen(rt::MouseEvent::CLICK, self, &PopReset::onClose);
}

void PopReset::onReset(rt::Event&) {
    // The window must outlive its own removal below.
    auto keep = shared_from_this();
    FirebaseManager::logEvent(FirebaseManager::RESET);
    // A wiped game has no escape under way: the next one must not pay or double from this one.
    Framework::current().data->isUserEscape = false;
    Framework::current().data->isDoubleEscape = false;
    Framework::current().data->memoryReset();
    UpgradeManager::memoryReset();
    UpgradeManager::memorySuperReset();
    GoldManager::getInstance()->reset();
    // The opener hears of the wipe first: the returning player's start must not start a game
    // from a wiped record.
    dispatchEvent(rt::Event(rt::Event::COMPLETE));
    // Not a scene change: the title's script runs again and, with nothing saved, shows the
    // first-time title.
    Framework::current().root->gotoAndStop(1, SceneName::TITLE);
    remove();
}

void PopReset::onClose(rt::Event&) {
    remove();
}

} // namespace game
