/*
 * Keeps a countdown clip in step with the offer while it is on the stage: onAdded subscribes to
 * StarterPackManager's CHANGE and draws at once, and onRemoved unsubscribes. An ended offer hides
 * the clip but leaves the subscription standing, so it reappears if a later CHANGE finds time
 * left.
 */
#include "game/shop/starterpack/ViewStarterPackTimer.h"

#include "game/shop/starterpack/StarterPackManager.h"
#include "game/utils/CountdownText.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"

namespace game {

ViewStarterPackTimer::ViewStarterPackTimer() {
    listen(rt::Event::ADDED_TO_STAGE, this, &ViewStarterPackTimer::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &ViewStarterPackTimer::onRemoved);
}

void ViewStarterPackTimer::update() {
    const double left = StarterPackManager::getTimeLeft();
    if (left <= 0) {
        setVisible(false);
        return;
    }
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_TIME)))
        field->setText(CountdownText::clockOfSeconds(left));
    setVisible(true);
}

void ViewStarterPackTimer::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    // Clearing first keeps a repeated add from leaving two subscriptions.
    outside_.clear();
    outside_.push_back(
        StarterPackManager::dispatcher()->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); }));
    update();
}

void ViewStarterPackTimer::onRemoved(rt::Event& event) {
    if (event.target() == this)
        outside_.clear();
}

} // namespace game
