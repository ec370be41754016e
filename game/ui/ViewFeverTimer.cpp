/*
 * Refreshes the fever countdown on each poll, writing the text before the clip is shown so that it
 * reappears with the current time.
 */
#include "game/ui/ViewFeverTimer.h"

#include "game/popup/PopFever.h"
#include "game/utils/CountdownText.h"
#include "runtime/TextField.h"

namespace game {

ViewFeverTimer::ViewFeverTimer() : PollingClip(POLL) {}

void ViewFeverTimer::update() {
    const double left = PopFever::getNeedTime();
    if (left <= 0) {
        setVisible(false);
        return;
    }
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_TIME)))
        field->setText(CountdownText::hoursOrClock(left));
    setVisible(true);
}

} // namespace game
