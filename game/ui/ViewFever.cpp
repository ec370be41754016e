#include "game/ui/ViewFever.h"

#include "game/popup/PopFever.h"
#include "runtime/Event.h"
#include "runtime/Timer.h"

namespace game {

ViewFever::ViewFever() : timer_(std::make_unique<rt::Timer>(POLL)) {
    timer_->listen(rt::Timer::TIMER, this, &ViewFever::onTick);
    listen(rt::Event::ADDED_TO_STAGE, this, &ViewFever::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &ViewFever::onRemoved);
}

ViewFever::~ViewFever() = default;

void ViewFever::update() {
    gotoAndStop(PopFever::getNeedTime() > 0 ? 1 : 2);
}

void ViewFever::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    update();
    timer_->start();
}

void ViewFever::onRemoved(rt::Event& event) {
    if (event.target() == this)
        timer_->stop();
}

void ViewFever::onTick(rt::Event&) {
    update();
}

} // namespace game
