#include "game/ui/BackManager.h"

#include "game/framework/Framework.h"
#include "game/framework/GameScene.h"
#include "game/framework/SceneName.h"
#include "game/popup/PopExit.h"
#include "game/popup/Popup.h"

namespace game {

rt::EventDispatcher& BackManager::dispatcher() {
    static const auto instance = std::make_shared<rt::EventDispatcher>();
    return *instance;
}

void BackManager::stopBack() { vetoed_ = true; }

void BackManager::back() {
    vetoed_ = false;
    dispatcher().dispatchEvent(rt::Event(EVENT_BACK));
    if (vetoed_)
        return;
    if (Popup::getLength() > 0)
        Popup::close();
    else if (Framework::scene && Framework::scene->scene == SceneName::GAME)
        PopExit::create();
}

} // namespace game
