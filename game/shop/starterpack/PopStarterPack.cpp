/*
 * Opens the starter-pack offer and keeps its window in step with StarterPackManager. create puts a
 * window on the stage only while time is left; symbolReady fills in the prices, wires the buttons
 * and follows the manager's CHANGE. Each CHANGE leads to update, which redraws the countdown or
 * closes the window, so onPurchase only starts the store's purchase and leaves closing to the
 * offer's end.
 */
#include "game/shop/starterpack/PopStarterPack.h"

#include "game/framework/Framework.h"
#include "game/shop/starterpack/StarterPackManager.h"
#include "game/utils/CountdownText.h"
#include "game/utils/InAppString.h"
#include "game/utils/InAppUtil.h"
#include "game/utils/LinkageManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

namespace game {

std::shared_ptr<PopStarterPack> PopStarterPack::create() {
    if (!Framework::current().root)
        return nullptr;
    auto window = std::dynamic_pointer_cast<PopStarterPack>(LinkageManager::getDisplayObject(LINKAGE));
    if (!window)
        return nullptr;
    // Checked before addChild, so a window for an ended offer is discarded without being put on
    // the stage here.
    if (StarterPackManager::getTimeLeft() <= 0) {
        window->remove();
        return nullptr;
    }
    // Named by its asset, so that scripts and tools find it.
    window->setName(LINKAGE);
    Framework::current().root->addChild(window);
    return window;
}

void PopStarterPack::symbolReady() {
    if (auto button = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName(BTN_PURCHASE))) {
        const auto price = [&button](const char* name, const std::string& product) {
            if (auto field = std::dynamic_pointer_cast<rt::TextField>(button->getChildByName(name))) {
                field->setMouseEnabled(false);
                field->setText(InAppString::getString(product));
            }
        };
        price(TF_PRICE, InAppUtil::TYPE_STARTERPACK1());
        price(TF_PRICE2, InAppUtil::TYPE_GEM1200());
        // Weak, because the window owns the button and the button owns this listener: a strong
        // pointer would close the circle and keep the window from being freed.
        std::weak_ptr<PopStarterPack> weak = std::static_pointer_cast<PopStarterPack>(shared_from_this());
        button->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->onPurchase();
        });
    }
    if (auto close = getChildByName(BTN_CLOSE)) {
        std::weak_ptr<PopStarterPack> weak = std::static_pointer_cast<PopStarterPack>(shared_from_this());
        close->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->remove();
        });
    }
    // The dispatcher outlives the window and the lambda holds a bare this, so the handle is kept
    // in outside_ for onRemoved to drop.
    outside_.push_back(
        StarterPackManager::dispatcher()->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); }));
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PopStarterPack::onRemoved);
    update();
}

void PopStarterPack::update() {
    auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_TIME));
    if (!field)
        return;
    const double left = StarterPackManager::getTimeLeft();
    if (left > 0) {
        field->setText(CountdownText::offerEnds(left));
        return;
    }
    field->setText("");
    remove();
}

void PopStarterPack::onPurchase() {
    if (StarterPackManager::getTimeLeft() <= 0)
        return;
    if (const auto& store = InAppUtil::getInstance())
        store->purchase(InAppUtil::TYPE_STARTERPACK1());
    auto button = getChildByName(BTN_PURCHASE);
    if (!button)
        return;
    button->setMouseEnabled(false);
    // Switching off the button alone would still let its children take the click, so they are
    // switched off with it.
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(button.get()))
        container->setMouseChildren(false);
    // The button may be gone when the two seconds are up; the weak pointer then makes the call do
    // nothing.
    std::weak_ptr<rt::DisplayObject> weak = button;
    rest_ = rt::Runtime::current().scheduler().schedule(PURCHASE_REST, [weak] {
        if (auto again = weak.lock()) {
            again->setMouseEnabled(true);
            if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(again.get()))
                container->setMouseChildren(true);
        }
    });
}

void PopStarterPack::onRemoved(rt::Event& event) {
    if (event.target() == this)
        outside_.clear();
}

} // namespace game
