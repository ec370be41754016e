/*
 * Offers the reminders through the `btn` child, whose visibility is read from the saved option
 * once, when the symbol is ready. A click stores the option, starts the reminders, plays a sound
 * and hides the button.
 */
#include "game/ui/LineNotifi.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/mobile/LocalNotificationManager.h"
#include "runtime/MouseEvent.h"

namespace game {

void LineNotifi::symbolReady() {
    stop();
    auto btn = getChildByName("btn");
    if (!btn)
        return;
    btn->setVisible(Framework::current().data && !Framework::current().data->option_notifi);
    // A strong pointer in the button's own listener would keep the button alive through itself.
    std::weak_ptr<rt::DisplayObject> weakBtn = btn;
    btn->addEventListener(rt::MouseEvent::CLICK, [weakBtn](rt::Event&) {
        if (!Framework::current().data)
            return;
        Framework::current().data->option_notifi = true;
        Framework::current().data->saveOption();
        LocalNotificationManager::alwaysFever();
        if (auto sound = GameSound::getInstance())
            sound->grow();
        if (auto b = weakBtn.lock())
            b->setVisible(false);
    });
}

} // namespace game
