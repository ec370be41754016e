/*
 * Switches the saved reminder option and keeps the button's look in step with it. A click goes
 * through `toggle()`, which flips and saves the option, starts or removes the reminders to match,
 * and then redraws the button from the option.
 */
#include "game/ui/NotifiButton.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/geom/AdjustColorMatrix.h"
#include "game/mobile/LocalNotificationManager.h"
#include "game/ui/FirstPlacement.h"
#include "runtime/MouseEvent.h"

namespace game {

void NotifiButton::symbolReady() {
    stop();
    // Returns before the click listener is added, so the button is hidden and also has no action.
    if (LocalNotificationManager::isAndroidOff()) {
        FirstPlacement::then(*this, [this] { setVisible(false); });
        return;
    }
    std::weak_ptr<NotifiButton> weak = std::static_pointer_cast<NotifiButton>(shared_from_this());
    addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
        if (auto self = weak.lock())
            self->toggle();
    });
    showLook();
}

void NotifiButton::toggle() {
    if (!Framework::current().data)
        return;
    Framework::current().data->option_notifi = !Framework::current().data->option_notifi;
    Framework::current().data->saveOption();
    if (Framework::current().data->option_notifi)
        LocalNotificationManager::alwaysFever();
    else
        LocalNotificationManager::removeFever();
    showLook();
}

// Without save data the button takes the grey look, the same as when the option is off.
void NotifiButton::showLook() {
    const bool on = Framework::current().data && Framework::current().data->option_notifi;
    if (on) {
        setFilters({});
        return;
    }
    // Saturation -100 removes the colour; the empty filter list above brings it back.
    AdjustColorMatrix grey;
    grey.adjustSaturation(-100);
    setFilters({grey.toFilter()});
}

} // namespace game
