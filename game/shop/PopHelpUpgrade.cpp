/*
 * Shows a single help card and closes it on a click once its close mark is visible. The shop
 * state's weak helpCard is what create checks and pop returns; it is set after the card is on the
 * stage and initialised, and cleared on removal.
 */
#include "game/shop/PopHelpUpgrade.h"

#include "game/framework/Framework.h"
#include "game/framework/GameFont.h"
#include "game/shop/SlotShop2.h"
#include "game/shop/UpgradeShopState.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/TextFit.h"
#include "runtime/DisplayPath.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

#include <algorithm>

namespace game {

std::shared_ptr<PopHelpUpgrade> PopHelpUpgrade::create(int n) {
    auto& state = UpgradeShopState::current();
    if (state.helpCard.lock())
        return nullptr;
    auto& run = Framework::current();
    auto card = std::dynamic_pointer_cast<PopHelpUpgrade>(LinkageManager::getDisplayObject(LINKAGE));
    if (!card || !run.root)
        return nullptr;
    run.root->addChild(card);
    card->init(n);
    state.helpCard = card;
    return card;
}

std::shared_ptr<PopHelpUpgrade> PopHelpUpgrade::pop() {
    return UpgradeShopState::current().helpCard.lock();
}

void PopHelpUpgrade::symbolReady() {
    // Holds the timeline still until init selects the card's frame.
    stop();
    click_ = subscribe(rt::MouseEvent::CLICK, this, &PopHelpUpgrade::onClick);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PopHelpUpgrade::onRemoved);
    if (auto hint = getChildByName("tutori")) {
        hint->setVisible(false);
        // The delayed call holds the hint weakly, so it neither keeps the hint alive nor touches
        // one that is gone.
        std::weak_ptr<rt::DisplayObject> weak = hint;
        showHint_ = rt::Runtime::current().scheduler().schedule(HINT_DELAY, [weak] {
            if (auto h = weak.lock())
                h->setVisible(true);
        });
    }
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_value")))
        GameFont::setTextField(field.get());
    if (auto button = rt::findByPath(*this, "viewGold.btn_purchase"))
        button->setVisible(false);
}

void PopHelpUpgrade::init(int n) {
    // The clamp keeps both the frame and the table index below in range: 0 becomes card 1, 7
    // becomes card 3, and card 2 reads family[1], TYPE_SEC1.
    card_ = std::clamp(n, 1, 3);
    gotoAndStop(card_);
    static constexpr std::uint32_t family[] = {UpgradeManager::TYPE_BALL1, UpgradeManager::TYPE_SEC1,
                                               UpgradeManager::TYPE_QUALITY1};
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_value")))
        TextFit::setText(*field, Localizing::get(SlotShop2::familyKey(family[card_ - 1]), ""));
}

void PopHelpUpgrade::onClick(rt::Event&) {
    // The listener sits on the whole card, so the mark only decides whether a click counts and
    // need not be hit itself.
    auto mark = getChildByName("btn_close");
    if (mark && mark->visible())
        remove();
}

void PopHelpUpgrade::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    click_.reset();
    showHint_.cancel();
    auto& state = UpgradeShopState::current();
    if (state.helpCard.lock().get() == this)
        state.helpCard.reset();
    // Moved to a local so that this handler's own subscription lasts until the function returns.
    auto done = std::move(removed_);
}

} // namespace game
