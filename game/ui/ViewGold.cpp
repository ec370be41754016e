/*
 * Mirrors three text fields of the main stage into this clip's own fields. Once the symbol is
 * ready, two stage listeners control the rest: joining the stage adds the frame and click
 * listeners and copies at once, and leaving it drops both. The frame handler then keeps calling
 * refresh().
 */
#include "game/ui/ViewGold.h"

#include "game/framework/Framework.h"
#include "game/framework/GameFont.h"
#include "game/shop/PopPurchase.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/TextFit.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"

#include <memory>

namespace game {

namespace {
// Gives null when the child is missing or is not a text field, so callers test the result.
std::shared_ptr<rt::TextField> textOf(rt::DisplayObjectContainer& in, const char* name) {
    return std::dynamic_pointer_cast<rt::TextField>(in.getChildByName(name));
}
} // namespace

void ViewGold::symbolReady() {
    stop();
    if (auto field = textOf(*this, "tf_sec_value2"))
        GameFont::setTextField(field.get());
    added_ = subscribe(rt::Event::ADDED_TO_STAGE, this, &ViewGold::onAdded);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &ViewGold::onRemoved);
}

void ViewGold::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    frame_ = subscribe(rt::Event::ENTER_FRAME, this, &ViewGold::onFrame);
    if (auto button = getChildByName("btn_purchase"))
        purchase_ = button->subscribe(rt::MouseEvent::CLICK, this, &ViewGold::onPurchase);
    refresh();
}

void ViewGold::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    frame_.reset();
    purchase_.reset();
}

void ViewGold::onFrame(rt::Event&) {
    // Copying pauses without a run or while its system is disabled; the first enabled frame
    // catches up.
    auto* run = Framework::tryCurrent();
    if (run && run->isSystemEnable())
        refresh();
}

void ViewGold::refresh() {
    auto* run = Framework::tryCurrent();
    if (!run || !run->root)
        return;
    const auto copy = [&](const char* from, const char* to) {
        auto source = textOf(*run->root, from);
        auto target = textOf(*this, to);
        // This runs on every enabled frame, so an unchanged text skips the fitting.
        if (source && target && target->text() != source->text())
            TextFit::setText(*target, source->text());
    };
    // Source and target names differ in the first two pairs.
    copy("tf_gold_short", "tf_gold");
    copy("tf_sec_value", "tf_sec_value2");
    copy("tf_gold_sub", "tf_gold_sub");
}

void ViewGold::update() {
    if (UpgradeManager::getLevel(UpgradeManager::TYPE_SEC1) < 1) {
        if (auto button = getChildByName("btn_purchase"))
            button->setVisible(false);
    }
}

void ViewGold::onPurchase(rt::Event&) {
    PopPurchase::create();
}

} // namespace game
