/*
 * Wires the `btn` child so that a click opens the gift window, logs the event and moves the whole
 * line to GONE_Y.
 */
#include "game/ui/LineGift.h"

#include "game/popup/PopGift.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"

namespace game {

void LineGift::symbolReady() {
    stop();
    auto btn = getChildByName("btn");
    if (!btn)
        return;
    // Held weakly, because the line owns the button whose listener this is.
    std::weak_ptr<LineGift> weak = std::static_pointer_cast<LineGift>(shared_from_this());
    btn->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
        PopGift::create();
        FirebaseManager::logEvent("ending2-surprise");
        if (auto self = weak.lock())
            self->setY(GONE_Y);
    });
}

} // namespace game
