/*
 * Ties a repeating timer to the clip's time on the stage and calls the subclass's `update()` from
 * it.
 */
#include "game/ui/PollingClip.h"

#include "runtime/Event.h"
#include "runtime/Timer.h"

namespace game {

PollingClip::PollingClip(std::chrono::milliseconds every) : timer_(std::make_unique<rt::Timer>(every)) {
    timer_->addEventListener(rt::Timer::TIMER, [this](rt::Event&) { update(); });
    listen(rt::Event::ADDED_TO_STAGE, this, &PollingClip::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PollingClip::onRemoved);
}

PollingClip::~PollingClip() = default;

void PollingClip::onAdded(rt::Event& event) {
    // Events that target another object must not start the timer.
    if (event.target() != this)
        return;
    // The first tick comes only after a full interval, so the value is shown at once here.
    update();
    timer_->start();
}

void PollingClip::onRemoved(rt::Event& event) {
    if (event.target() == this)
        timer_->stop();
}

} // namespace game
