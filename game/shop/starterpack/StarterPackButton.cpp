/*
 * Ties the button's time on the stage to the offer's clock: being added lets StarterPackManager
 * count and starts following its CHANGE, being removed undoes both. Each CHANGE shows or hides the
 * button.
 */
#include "game/shop/starterpack/StarterPackButton.h"

#include "game/event/PlayGate.h"
#include "game/shop/starterpack/PopStarterPack.h"
#include "game/shop/starterpack/StarterPackManager.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"

namespace game {

StarterPackButton::StarterPackButton() {
    listen(rt::Event::ADDED_TO_STAGE, this, &StarterPackButton::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &StarterPackButton::onRemoved);
    listen(rt::MouseEvent::CLICK, this, &StarterPackButton::onClick);
}

void StarterPackButton::update() {
    setVisible(StarterPackManager::getTimeLeft() > 0);
}

void StarterPackButton::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    StarterPackManager::setEnable(true);
    // Drops an earlier subscription first, so being added twice without a removal does not run
    // update twice per CHANGE.
    outside_.clear();
    outside_.push_back(
        StarterPackManager::dispatcher()->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); }));
    update();
}

void StarterPackButton::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    StarterPackManager::setEnable(false);
    outside_.clear();
}

void StarterPackButton::onClick(rt::Event&) {
    if (PlayGate::open())
        PopStarterPack::create();
}

} // namespace game
