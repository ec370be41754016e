#include "game/ui/ViewFeverTimer.h"

#include "game/popup/PopFever.h"
#include "game/utils/CountdownText.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace game {

ViewFeverTimer::ViewFeverTimer() : timer_(std::make_unique<rt::Timer>(POLL)) {
    timer_->listen(rt::Timer::TIMER, this, &ViewFeverTimer::onTick);
    listen(rt::Event::ADDED_TO_STAGE, this, &ViewFeverTimer::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &ViewFeverTimer::onRemoved);
}

ViewFeverTimer::~ViewFeverTimer() = default;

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

void ViewFeverTimer::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    update();
    timer_->start();
}

void ViewFeverTimer::onRemoved(rt::Event& event) {
    if (event.target() == this)
        timer_->stop();
}

void ViewFeverTimer::onTick(rt::Event&) {
    update();
}

} // namespace game
