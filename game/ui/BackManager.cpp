/*
 * Offers a back press to the listeners first and acts on popups or the quit question only if none
 * of them vetoes.
 */
#include "game/ui/BackManager.h"

#include "game/framework/Framework.h"
#include "game/framework/GameScene.h"
#include "game/framework/SceneName.h"
#include "game/popup/PopExit.h"
#include "game/popup/Popup.h"

namespace game {

BackManager& BackManager::current() {
    return Framework::current().slot<BackManager>();
}

rt::EventDispatcher& BackManager::dispatcher() {
    return *current().dispatcher_;
}

void BackManager::stopBack() {
    current().vetoed_ = true;
}

void BackManager::back() {
    auto& self = current();
    // Cleared before the dispatch, so a veto left from an earlier press, or set between presses,
    // cannot block this one.
    self.vetoed_ = false;
    self.dispatcher_->dispatchEvent(rt::Event(EVENT_BACK));
    if (self.vetoed_)
        return;
    if (Popup::getLength() > 0)
        Popup::close();
    else if (Framework::current().scene && Framework::current().scene->scene == SceneName::GAME)
        PopExit::create();
}

} // namespace game
