/*
 * Shows the tutorial count as the player's level: symbolReady draws it once and subscribes, and
 * each COMPLETE from the shop rows draws it again until the view leaves the stage.
 */
#include "game/shop/ViewLevel.h"

#include "game/framework/Framework.h"
#include "game/shop/SlotShop2.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/TextField.h"

#include <string>

namespace game {

void ViewLevel::symbolReady() {
    stop();
    // Without a current run there is no level to read, so the clip only stands still.
    if (!Framework::tryCurrent())
        return;
    rows_ = SlotShop2::dispatcher()->subscribe(rt::Event::COMPLETE, this, &ViewLevel::onRows);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &ViewLevel::onRemoved);
    update();
}

void ViewLevel::update() {
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_star")))
        field->setText(std::to_string(UpgradeManager::getTutorial()));
}

void ViewLevel::onRows(rt::Event&) {
    update();
}

void ViewLevel::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    rows_.reset();
    removed_.reset();
}

} // namespace game
