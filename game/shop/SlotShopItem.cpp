/*
 * Draws the key-bonus row and handles its purchases. init() stores the type and calls show(),
 * which reads the level and prices afresh each time. A press on the row is remembered until a drag
 * drops it or buy() uses it up; buy() then tries the upgrade, and on success redraws, plays the
 * feedback on the shop window and dispatches COMPLETE, otherwise CANCEL.
 */
#include "game/shop/SlotShopItem.h"

#include "game/framework/Framework.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameSound.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "game/utils/TextFit.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"

#include <cmath>
#include <string_view>

namespace game {

namespace {

constexpr const char* TF_TITLE = "tf_title";
constexpr const char* TF_PAY = "tf_pay";
constexpr const char* TF_VALUE = "tf_value";
constexpr const char* TF_VALUE_UP = "tf_value_up";
constexpr const char* ICON_GEM = "icon_gem";
constexpr const char* BTN = "btn";

} // namespace

SlotShopItem::SlotShopItem() {
    listen(rt::MouseEvent::MOUSE_DOWN, this, &SlotShopItem::onPress);
    listen(rt::MouseEvent::MOUSE_MOVE, this, &SlotShopItem::onMove);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &SlotShopItem::onRemoved);
}

void SlotShopItem::symbolReady() {
    for (const char* name : {TF_TITLE, TF_PAY, TF_VALUE, TF_VALUE_UP}) {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(name))) {
            if (std::string_view(name) != TF_TITLE)
                field->setMouseEnabled(false);
            GameFont::setTextField(field.get());
        }
    }
    if (auto button = getChildByName(BTN)) {
        // The button is the row's child and keeps this listener, so capturing a strong pointer
        // would form an ownership cycle and the row would never be freed.
        std::weak_ptr<SlotShopItem> weak = std::static_pointer_cast<SlotShopItem>(shared_from_this());
        button->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->buy();
        });
    }
}

void SlotShopItem::init(std::uint32_t type) {
    type_ = type;
    show();
    if (auto title = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_TITLE))) {
        // Any type other than TYPE_SUPER_KEY gets an empty title.
        title->setText(type == UpgradeManager::TYPE_SUPER_KEY ? Localizing::get("SlotShopItem-key")
                                                              : std::string());
        TextFit::fit(*title);
    }
}

// The gain is the next level's value minus the current one: with 10 now and 12 next, the row shows
// 10 and 2 as percentages. Returns early while type_ is still -1, before init().
void SlotShopItem::show() {
    if (type_ < 0)
        return;
    const auto type = static_cast<std::uint32_t>(type_);
    const double level = UpgradeManager::getLevel(type);
    const auto lv = static_cast<std::uint32_t>(level);
    const auto text = [this](const char* name, const std::string& value) {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(name)))
            field->setText(value);
    };
    const double value = UpgradeManager::getSuperValue(type, lv);
    text(TF_PAY, StringUtil::numberShotString(UpgradeManager::getSuperPay(type, lv)));
    text(TF_VALUE, StringUtil::numberShotString(value) + "%");
    text(TF_VALUE_UP,
         "+" + StringUtil::numberShotString(UpgradeManager::getSuperValue(type, lv + 1) - value) + "%");
    if (auto icon = getChildByName(ICON_GEM))
        icon->setVisible(true);
    if (auto button = getChildByName(BTN))
        button->setFilters({});
}

void SlotShopItem::onPress(rt::Event& event) {
    // The cast is valid because this handler is registered for a mouse event alone.
    const auto& e = static_cast<rt::MouseEvent&>(event);
    pressed_ = rt::Point(e.stageX(), e.stageY());
}

void SlotShopItem::onMove(rt::Event& event) {
    if (!pressed_)
        return;
    const auto& e = static_cast<rt::MouseEvent&>(event);
    // Reaching the limit exactly already counts as a drag, and the buy click that follows is
    // ignored.
    if (std::hypot(e.stageX() - pressed_->x, e.stageY() - pressed_->y) >= DRAG_LIMIT)
        pressed_.reset();
}

void SlotShopItem::buy() {
    if (!pressed_ || type_ < 0)
        return;
    // Cleared before the upgrade, so each purchase attempt needs a new press, even after a
    // refusal.
    pressed_.reset();
    if (UpgradeManager::superUpgrade(static_cast<std::uint32_t>(type_))) {
        // Without a sound object the purchase goes on silently.
        if (Framework::current().sound)
            Framework::current().sound->cashreg();
        // The row is redrawn before COMPLETE, so listeners find it showing the new level.
        show();
        effect();
        rt::Event complete(rt::Event::COMPLETE);
        dispatchEvent(complete);
    } else {
        rt::Event cancel(rt::Event::CANCEL);
        dispatchEvent(cancel);
    }
}

void SlotShopItem::effect() {
    // On the shop window, which holds the list that holds the row.
    auto* list = parent();
    // Either parent may be null when the row is not inside a list and window; the feedback is then
    // skipped.
    auto* window = list ? list->parent() : nullptr;
    if (window)
        feedback_.complete(std::static_pointer_cast<rt::DisplayObjectContainer>(window->shared_from_this()));
}

void SlotShopItem::onRemoved(rt::Event& event) {
    // Stops the feedback when the row itself leaves the stage, since it plays on the window rather
    // than on the row.
    if (event.target() == this)
        feedback_.stop();
}

} // namespace game
