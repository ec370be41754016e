/*
 * Shows or hides the bonus countdown on each poll, writing the text before the clip is shown so
 * that it reappears with the current time.
 */
#include "game/ui/ViewADGoldTimer.h"

#include "game/ADGoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/CountdownText.h"
#include "runtime/TextField.h"

namespace game {

ViewADGoldTimer::ViewADGoldTimer() : PollingClip(POLL) {}

void ViewADGoldTimer::update() {
    const double left = ADGoldManager::needTime();
    // Without loaded game data this is false, and the clip stays hidden.
    const bool counting = Framework::current().data &&
                          Framework::current().data->memoryLoad().ad_count_daily < ADGoldManager::MAX_COUNT;
    if (left <= 0 || !counting) {
        setVisible(false);
        return;
    }
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_TIME)))
        field->setText(CountdownText::hoursOrClock(left));
    setVisible(true);
}

} // namespace game
