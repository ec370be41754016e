/*
 * Keeps a countdown text in step with the remaining boost time. While the object is on the stage,
 * a timer and the boost manager's change event both lead to `update()`, which asks the manager
 * afresh, so no running count is kept here. Leaving the stage ends both sources.
 */
#include "game/ui/AD2xTimer.h"

#include "game/AD2xManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/CountdownText.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace game {

AD2xTimer::AD2xTimer() : timer_(std::make_unique<rt::Timer>(POLL)) {
    timer_->addEventListener(rt::Timer::TIMER, [this](rt::Event&) { update(); });
    listen(rt::Event::ADDED_TO_STAGE, this, &AD2xTimer::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &AD2xTimer::onRemoved);
}

AD2xTimer::~AD2xTimer() = default;

void AD2xTimer::update() {
    if (!Framework::current().data || Framework::current().data->memoryLoad().isClear < MIN_STAGE) {
        setVisible(false);
        return;
    }
    const double left = static_cast<double>(AD2xManager::getRemainingTime().count());
    if (left <= 0) {
        setVisible(false);
        return;
    }
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_TIME)))
        field->setText(CountdownText::clock(left));
    setVisible(true);
}

void AD2xTimer::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    // Dropping old handles first means a repeated arrival cannot leave two subscriptions.
    outside_.clear();
    outside_.push_back(
        AD2xManager::dispatcher()->subscribe(AD2xManager::EVENT_CHANGE, [this](rt::Event&) { update(); }));
    timer_->start();
    // Without this call the display would stay stale until the next tick or boost change.
    update();
}

void AD2xTimer::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    timer_->stop();
    outside_.clear();
}

} // namespace game
