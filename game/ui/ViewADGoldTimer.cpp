#include "game/ui/ViewADGoldTimer.h"

#include "game/ADGoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/CountdownText.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace game {

ViewADGoldTimer::ViewADGoldTimer() : timer_(std::make_unique<rt::Timer>(POLL)) {
    timer_->addEventListener(rt::Timer::TIMER, [this](rt::Event&) { update(); });
    listen(rt::Event::ADDED_TO_STAGE, this, &ViewADGoldTimer::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &ViewADGoldTimer::onRemoved);
}

ViewADGoldTimer::~ViewADGoldTimer() = default;

void ViewADGoldTimer::update() {
    const double left = ADGoldManager::needTime();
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

void ViewADGoldTimer::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    timer_->start();
    update();
}

void ViewADGoldTimer::onRemoved(rt::Event& event) {
    if (event.target() == this)
        timer_->stop();
}

} // namespace game
