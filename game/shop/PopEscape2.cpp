/*
 * Shows the keys an escape pays and turns the player's choice into a saved pending escape and a
 * COMPLETE event. Both escape buttons pass the same gate, record their choice first and then meet
 * in confirm, which notifies the listeners before the window closes. The run's slot holds only a
 * weak reference to the open window, and onRemoved clears it.
 */
#include "game/shop/PopEscape2.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/SceneName.h"
#include "game/popup/PopLock.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/DisplayPath.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

namespace game {

namespace {
constexpr const char* BTN_CANCEL = "btn_cancel";
constexpr const char* BTN_ESCAPE = "btn_escape";
// The child is looked up by exactly this spelling; where no child carries the name, symbolReady
// leaves double_ empty and the press does nothing.
constexpr const char* BTN_DOUBLE = "btn_bouble";
constexpr const char* VIEW_GEM = "viewGem";
constexpr const char* MC = "mc";
constexpr const char* TF_KEY = "tf_key";
constexpr const char* TF_KEY_BUFF = "tf_key_buff";

bool inEscapeScene() {
    auto& run = Framework::current();
    return run.scene && (run.scene->scene == SceneName::GAME || run.scene->scene == SceneName::INTRO);
}
} // namespace

// Makes the window when none is alive but does not put it on the stage. The slot does not own it,
// so the caller must hold the result or add it to a parent.
std::shared_ptr<PopEscape2> PopEscape2::getInstance() {
    auto& open = Framework::current().slot<Open>();
    if (auto window = open.window.lock())
        return window;
    auto window = std::dynamic_pointer_cast<PopEscape2>(LinkageManager::getDisplayObject(LINKAGE));
    if (window)
        window->setName("PopEscape2");
    open.window = window;
    return window;
}

std::shared_ptr<PopEscape2> PopEscape2::create() {
    auto& run = Framework::current();
    if (!inEscapeScene() || !run.root)
        return run.slot<Open>().window.lock();
    auto window = getInstance();
    if (!window)
        return nullptr;
    run.root->addChild(window);
    FirebaseManager::logEvent(FirebaseManager::GAME_POP_ESCAPE);
    return window;
}

void PopEscape2::symbolReady() {
    showReward();
    if (auto b = getChildByName(BTN_ESCAPE))
        escape_ = b->subscribe(rt::MouseEvent::CLICK, this, &PopEscape2::onEscape);
    if (auto b = getChildByName(BTN_DOUBLE))
        double_ = b->subscribe(rt::MouseEvent::CLICK, this, &PopEscape2::onDouble);
    if (auto b = getChildByName(BTN_CANCEL))
        cancel_ = b->subscribe(rt::MouseEvent::CLICK, this, &PopEscape2::onCancel);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PopEscape2::onRemoved);
}

// Fills the two fields side by side and centres them as one line. With a base of 100 and a bonus
// of 20 at 20 percent they read "100" and " + 20(20%)"; at 0 percent the second field is empty.
void PopEscape2::showReward() {
    auto mc = getChildByName(MC);
    auto* key = dynamic_cast<rt::TextField*>(rt::findByPath(*this, std::string(MC) + "." + TF_KEY).get());
    auto* buff =
        dynamic_cast<rt::TextField*>(rt::findByPath(*this, std::string(MC) + "." + TF_KEY_BUFF).get());
    if (!mc || !key || !buff)
        return;
    GameFont::setTextField(key);
    GameFont::setTextField(buff);
    const auto base = static_cast<std::int32_t>(GoldManager::getReturnKey(UpgradeManager::getTutorial()));
    const auto percent = GoldManager::getKeyBonusPercent();
    // The two numbers shown add up to what the escape pays: both come from the same integers.
    key->setText(std::to_string(base));
    buff->setText(percent == 0 ? std::string()
                               : " + " + std::to_string(GoldManager::getKeyBonus(base, percent)) + "(" +
                                     std::to_string(percent) + "%)");
    // Moved before mc is measured, so the centring below works with the final layout. With mc 400
    // wide and a bonus field 200 wide holding 120 of text, mc goes to 320 - (400 - 80) / 2 = 160.
    buff->setX(key->x() + key->textWidth());
    // The empty right part of the bonus field does not count in the centring.
    mc->setX(CENTRE_X - (mc->width() - (buff->width() - buff->textWidth())) / 2);
}

void PopEscape2::onEscape(rt::Event&) {
    if (confirmed_ || !PopLock::passEscapeGate())
        return;
    FirebaseManager::logEvent(FirebaseManager::GAME_POP_ESCAPE_ESCAPE);
    // Recorded before confirm, so the pending escape is already set when the COMPLETE listeners
    // run.
    Framework::current().data->setPendingEscape(GameData::PendingEscape::Shop);
    confirm();
}

void PopEscape2::onDouble(rt::Event&) {
    if (confirmed_ || !PopLock::passEscapeGate())
        return;
    auto& data = *Framework::current().data;
    // A doubling already paid for stays paid: it is never charged twice.
    if (data.pendingEscape() != GameData::PendingEscape::ShopDoubled) {
        auto gold = GoldManager::getInstance();
        // Exactly 500 gems are enough and leave 0, while 499 are refused. A refusal leaves
        // confirmed_ false, so the player can still choose again.
        if (gold->gem() < DOUBLE_PRICE) {
            feedback_.refuse(std::static_pointer_cast<PopEscape2>(shared_from_this()),
                             getChildByName(VIEW_GEM), PurchaseFeedback::NOT_ENOUGH_GEM);
            GameSound::getInstance()->cannot();
            return;
        }
        // The marker goes into the record before the gems' save, so both land in one write.
        data.setPendingEscape(GameData::PendingEscape::ShopDoubled, false);
        gold->setGem(gold->gem() - DOUBLE_PRICE);
        data.flushPending();
    }
    FirebaseManager::logEvent(FirebaseManager::GAME_POP_ESCAPE_DOUBLE);
    // Set on both paths, for a doubling charged just now and for one found already paid.
    data.isDoubleEscape = true;
    GameSound::getInstance()->cashreg();
    confirm();
}

void PopEscape2::confirm() {
    // Set before the dispatch, so a press that arrives while listeners run is ignored by both
    // escape handlers. The local reference keeps the window alive even if a listener lets go of
    // it.
    confirmed_ = true;
    auto keep = shared_from_this();
    dispatchEvent(rt::Event(rt::Event::COMPLETE));
    remove();
}

void PopEscape2::onCancel(rt::Event&) {
    auto keep = shared_from_this();
    remove();
    FirebaseManager::logEvent(FirebaseManager::GAME_POP_ESCAPE_CANCEL);
}

void PopEscape2::onRemoved(rt::Event& e) {
    // Reacts to the window's own removal, whichever way it closed.
    if (e.target() != e.currentTarget())
        return;
    escape_.reset();
    double_.reset();
    cancel_.reset();
    feedback_.stop();
    if (auto* run = Framework::tryCurrent()) {
        auto& open = run->slot<Open>();
        // Clears the slot only if it still names this window, so another window registered there
        // stays known.
        if (open.window.lock().get() == this)
            open.window.reset();
    }
}

} // namespace game
