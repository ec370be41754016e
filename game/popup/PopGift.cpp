/*
 * Runs the share gift from opening to removal. Creation answers the window already open or stores
 * a new one in a slot of the current framework. A press on share sends an event and leaves the
 * sharing to whoever listens; that side reports back through shared, which opens fever and removes
 * the window. Both ways of closing end in onRemoved, which frees the slot and checks whether a
 * fever was ever stamped.
 */
#include "game/popup/PopGift.h"

#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/popup/OpenWindow.h"
#include "game/popup/PopFever.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

namespace game {

std::weak_ptr<PopGift>& PopGift::open() {
    return Framework::current().slot<Open>().window;
}

std::shared_ptr<PopGift> PopGift::create() {
    if (auto shown = open().lock())
        return shown;
    auto window = openWindow<PopGift>(LINKAGE, LINKAGE);
    if (!window)
        return nullptr;
    open() = window;
    FirebaseManager::logEvent("popShere");
    return window;
}

void PopGift::symbolReady() {
    std::weak_ptr<PopGift> weak = std::static_pointer_cast<PopGift>(shared_from_this());
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PopGift::onRemoved);
    if (auto share = getChildByName(BTN_SHARE)) {
        // Held weakly because the listener is stored on this same button; a shared pointer here
        // would make the button keep itself alive.
        std::weak_ptr<rt::DisplayObject> button = share;
        share->addEventListener(rt::MouseEvent::CLICK, [button, weak](rt::Event&) {
            FirebaseManager::logEvent("popShere-click");
            auto pressed = button.lock();
            if (!pressed)
                return;
            // One sheet at a time: the button rests while the sheet opens.
            pressed->setMouseEnabled(false);
            rt::Runtime::current().scheduler().delay(SHARE_REST, [button] {
                if (auto again = button.lock())
                    again->setMouseEnabled(true);
            });
            // The locked pointer keeps the window alive through the dispatch, even if a listener
            // removes it.
            if (auto self = weak.lock()) {
                rt::Event ask(EVENT_SHARE);
                self->dispatchEvent(ask);
            }
        });
    }
    if (auto close = getChildByName(BTN_CLOSE)) {
        close->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            FirebaseManager::logEvent("popShere-close");
            if (auto self = weak.lock())
                self->remove();
        });
    }
}

void PopGift::shared() {
    // A share reported after the window has left the stage opens no fever.
    if (!stage())
        return;
    PopFever::create();
    remove();
}

void PopGift::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    // Clears the slot only while it still names this window, so a newer one stays registered.
    if (open().lock().get() == this)
        open().reset();
    // The first fever needs no share.
    if (Framework::current().data) {
        // A missing stamp and a stamp of 0 count alike as no fever yet.
        const auto& stamp = Framework::current().data->memoryLoad().time_fever;
        if (!stamp || *stamp == 0)
            PopFever::create();
    }
}

} // namespace game
