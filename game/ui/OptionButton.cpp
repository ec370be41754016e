/*
 * Shows the gear once the saved progress reaches ClearStage::IDLE and opens the options window on
 * a click.
 */
#include "game/ui/OptionButton.h"

#include "game/ClearStage.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayControl.h"
#include "game/framework/PlayState.h"
#include "game/popup/PopOption.h"
#include "game/ui/FirstPlacement.h"
#include "runtime/MouseEvent.h"

namespace game {

void OptionButton::symbolReady() {
    stop();
    FirstPlacement::then(*this, [this] {
        setVisible(Framework::current().data &&
                   Framework::current().data->memoryLoad().isClear >= ClearStage::IDLE);
    });
    addEventListener(rt::MouseEvent::CLICK, [](rt::Event&) {
        // Checked at each click, since the play state changes while the button stays visible;
        // without a play nothing opens.
        if (Framework::current().play() && Framework::current().play()->state() == PlayState::GROW)
            PopOption::create();
    });
}

} // namespace game
