/*
 * Runs the key shop: a masked, scrolling list of upgrade rows with an escape button below the same
 * list container. The rows are built in symbolReady, while listeners, row types and scrolling are
 * set up in onAdded and taken down in onRemoved. An escape goes through the PopEscape2 window,
 * whose COMPLETE makes this shop send its own COMPLETE and close. Purchases come back as COMPLETE
 * or CANCEL from the rows and lead to feedback only.
 */
#include "game/shop/PopKey.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/SceneName.h"
#include "game/popup/PopLock.h"
#include "game/shop/PopEscape2.h"
#include "game/shop/SlotShopKey.h"
#include "game/ui/AppleScroll.h"
#include "game/ui/ViewUpgrade.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/TextFit.h"
#include "runtime/DisplayPath.h"
#include "runtime/Easing.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"
#include "runtime/TweenTarget.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* LIST = "list";
constexpr const char* MC_RECT = "mc_rect";
constexpr const char* ESCAPE = "escape";
constexpr const char* ESCAPE_BTN = "btn";
constexpr const char* ESCAPE_TXT = "tf_txt";
constexpr const char* BTN_CLOSE = "btn_close";
constexpr const char* VIEW_KEY = "viewKey";
constexpr const char* ROW_PICTURE = "img";
constexpr double SCROLL_STRENGTH = 100;
constexpr double ROW_POP_SCALE = 2;
constexpr double ROW_POP_SECONDS = 1;

bool inShopScene() {
    auto& run = Framework::current();
    if (!run.scene)
        return false;
    return run.scene->scene == SceneName::GAME || run.scene->scene == SceneName::INTRO;
}
} // namespace

// Returns the open shop or makes a new one that is not yet on the stage. The slot keeps a weak
// reference, so the parent or the caller has to own the window.
std::shared_ptr<PopKey> PopKey::getInstance() {
    auto& open = Framework::current().slot<Open>();
    if (auto window = open.window.lock())
        return window;
    auto window = std::dynamic_pointer_cast<PopKey>(LinkageManager::getDisplayObject(LINKAGE));
    if (window)
        window->setName("PopKey");
    open.window = window;
    return window;
}

std::shared_ptr<PopKey> PopKey::create() {
    auto& run = Framework::current();
    // Outside the two shop scenes an already open shop is returned as it is, without being raised
    // or logged.
    if (!inShopScene() || !run.root)
        return run.slot<Open>().window.lock();
    auto window = getInstance();
    if (!window)
        return nullptr;
    // Adding it again only raises it: the open shop comes to the top.
    run.root->addChild(window);
    if (ViewUpgrade::isEnable())
        window->setY(Y_UNDER_GAUGE);
    FirebaseManager::logEvent(FirebaseManager::GAME_KEY);
    return window;
}

void PopKey::symbolReady() {
    auto list = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName(LIST));
    for (std::size_t i = 0; i < UpgradeManager::AR_TYPE_SUPER.size(); ++i) {
        auto row =
            std::dynamic_pointer_cast<SlotShopKey>(LinkageManager::getDisplayObject(SlotShopKey::LINKAGE));
        if (!row || !list)
            continue;
        row->setName("row" + std::to_string(i));
        row->setX(ROW_X);
        // Rows stack by index: row 0 sits at ROW_Y and row 2 at ROW_Y + 2 * ROW_STEP.
        row->setY(ROW_Y + ROW_STEP * static_cast<double>(i));
        list->addChild(row);
        ar_slot_.push_back(row);
    }
    auto* run = Framework::tryCurrent();
    const bool inGame = run && run->scene && run->scene->scene == SceneName::GAME;
    // The escape part is visible only in the game scene; in the intro the shop opens without it.
    if (auto escape = rt::findByPath(*this, std::string(LIST) + "." + ESCAPE); escape && !inGame)
        escape->setVisible(false);
    added_ = subscribe(rt::Event::ADDED_TO_STAGE, this, &PopKey::onAdded);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PopKey::onRemoved);
}

void PopKey::onAdded(rt::Event& e) {
    // Raising the open window sends this again: it is set up once.
    if (e.target() != e.currentTarget() || escapeClick_ || closeClick_)
        return;
    if (auto button = rt::findByPath(*this, std::string(LIST) + "." + ESCAPE + "." + ESCAPE_BTN))
        escapeClick_ = button->subscribe(rt::MouseEvent::CLICK, this, &PopKey::onEscape);
    // The rows are connected before their init call below, so an event sent from there would
    // already be heard.
    for (const auto& row : ar_slot_) {
        rowEvents_.push_back(row->subscribe(rt::Event::COMPLETE, this, &PopKey::onRowComplete));
        rowEvents_.push_back(row->subscribe(rt::Event::CANCEL, this, &PopKey::onRowCancel));
    }
    if (auto close = getChildByName(BTN_CLOSE))
        closeClick_ = close->subscribe(rt::MouseEvent::CLICK, this, &PopKey::onClose);
    updateEscapeText();
    for (std::size_t i = 0; i < ar_slot_.size(); ++i)
        ar_slot_[i]->init(UpgradeManager::AR_TYPE_SUPER[i]);

    auto list = getChildByName(LIST);
    auto rect = getChildByName(MC_RECT);
    if (list && rect) {
        // The rectangle is measured in this window's coordinates. It serves both as the scroll
        // area and, through the mask, as the visible part of the list.
        scroll_ = AppleScroll::create(list, rect->getBounds(this));
        scroll_->direction = AppleScroll::VERTICAL;
        scroll_->strength = SCROLL_STRENGTH;
        list->setMask(rect);
    }
}

void PopKey::updateEscapeText() {
    auto* field = dynamic_cast<rt::TextField*>(
        rt::findByPath(*this, std::string(LIST) + "." + ESCAPE + "." + ESCAPE_TXT).get());
    if (!field)
        return;
    GameFont::setTextField(field);
    // Never promise less than an escape at the level it opens at pays.
    const auto keys =
        std::max(GoldManager::getTotalKey(),
                 GoldManager::getTotalKey2(static_cast<std::int32_t>(UpgradeManager::getLimitEscape())));
    field->setText(Localizing::get("escape-reward", std::to_string(keys)));
    // Fitted last, because the fit depends on the font and text set above.
    TextFit::fit(*field);
}

void PopKey::onEscape(rt::Event&) {
    if (escaped_ || !PopLock::passEscapeGate())
        return;
    // PopEscape2::create may return a window that is already open. Assigning to confirm_ replaces
    // the earlier subscription, so repeated presses still leave one listener.
    if (auto confirm = PopEscape2::create())
        confirm_ = confirm->subscribe(rt::Event::COMPLETE, this, &PopKey::onEscapeConfirmed);
}

// Runs inside the confirmation's COMPLETE dispatch, so the shop closes before the confirmation
// removes itself. The flag escaped_ is set before this shop's own dispatch, which stops a second
// escape from a listener, and keep holds the window until remove returns.
void PopKey::onEscapeConfirmed(rt::Event&) {
    if (escaped_)
        return;
    escaped_ = true;
    auto keep = shared_from_this();
    confirm_.reset();
    dispatchEvent(rt::Event(rt::Event::COMPLETE));
    remove();
}

void PopKey::onRowComplete(rt::Event& e) {
    // The current target is the row that was subscribed to, even if the event began at one of its
    // children.
    auto* row = dynamic_cast<SlotShopKey*>(e.currentTarget());
    if (!row)
        return;
    if (auto picture = row->getChildByName(ROW_PICTURE)) {
        // One tween per axis shrinks the picture from double to normal size in a second. They are
        // kept in tweens_ so that onRemoved can end them early.
        for (const char* axis : {"scaleX", "scaleY"})
            tweens_.push(rt::Tween::create(rt::TweenTarget::property(picture, axis), &rt::Easing::backInOut,
                                           ROW_POP_SCALE, 1, ROW_POP_SECONDS));
    }
    GameSound::getInstance()->grow();
    feedback_.complete(std::static_pointer_cast<PopKey>(shared_from_this()));
}

void PopKey::onRowCancel(rt::Event&) {
    // A refused purchase points the feedback at the key display, where the player sees the
    // shortage.
    feedback_.refuse(std::static_pointer_cast<PopKey>(shared_from_this()), getChildByName(VIEW_KEY),
                     PurchaseFeedback::NOT_ENOUGH_KEYS);
}

// Closes without COMPLETE, so a listener can tell a plain close from an escape.
void PopKey::onClose(rt::Event&) {
    auto keep = shared_from_this();
    remove();
}

void PopKey::onRemoved(rt::Event& e) {
    // Undoes what onAdded set up. The added_ and removed_ subscriptions stay, since they belong to
    // the window's whole life and not to one stay on the stage.
    if (e.target() != e.currentTarget())
        return;
    escapeClick_.reset();
    closeClick_.reset();
    confirm_.reset();
    // Cleared so that a later onAdded does not connect the rows twice.
    rowEvents_.clear();
    tweens_.remove();
    feedback_.stop();
    scroll_.reset();
    // The run may already be gone when the window leaves the stage, hence tryCurrent; the slot is
    // cleared only while it still names this window.
    if (auto* run = Framework::tryCurrent()) {
        auto& open = run->slot<Open>();
        if (open.window.lock().get() == this)
            open.window.reset();
    }
}

} // namespace game
