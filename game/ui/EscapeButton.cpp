/*
 * Lets the player pay for the first escape and saves the result. A click only announces itself
 * through PRESSED; the payment happens when a listener calls buy(), which ends in either a full
 * purchase or a refusal with its feedback.
 */
#include "game/ui/EscapeButton.h"

#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/mobile/LocalNotificationManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

namespace game {

void EscapeButton::symbolReady() {
    // The layout poses the button after making it, so its stage decides once it is shown.
    added_ = subscribe(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() != e.currentTarget())
            return;
        // The saved stage is read at the first showing alone, so later returns to the stage do not
        // undo the hiding done by buy().
        added_.reset();
        auto* run = Framework::tryCurrent();
        const int stage = run && run->data ? run->data->memoryLoad().isClear : ClearStage::NEW_GAME;
        setVisible(stage == ClearStage::IDLE);
    });
    click_ = subscribe(rt::MouseEvent::CLICK, this, &EscapeButton::onClick);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &EscapeButton::onRemoved);
}

void EscapeButton::onClick(rt::Event&) {
    // A listener of PRESSED may drop the last other reference, so this one keeps the button alive
    // through the dispatch.
    auto keep = shared_from_this();
    dispatchEvent(rt::Event(PRESSED));
}

bool EscapeButton::buy() {
    auto& run = Framework::current();
    GameData& data = *run.data;
    // In memory before the lemons' save, so the payment and the pending keys share one write.
    data.setPendingEscape(GameData::PendingEscape::First, false);
    if (!UpgradeManager::upgrade(UpgradeManager::TYPE_KEY)) {
        // Nothing was paid, so the pending escape is withdrawn; left in place, a later save would
        // promise keys that were not bought.
        data.setPendingEscape(GameData::PendingEscape::None, false);
        GameSound::getInstance()->cannot();
        feedback_.refuse(run.root, std::static_pointer_cast<rt::DisplayObject>(shared_from_this()),
                         PurchaseFeedback::NOT_ENOUGH, LABEL_FROM_Y);
        return false;
    }
    setVisible(false);
    GameSound::getInstance()->cashreg();
    data.clearSave(ClearStage::FIRST_ESCAPE);
    data.saveEnable(MarkFlag::ESCAPE_BUTTON, false);
    // Comes after the stage and the mark are set, so that the write includes them.
    data.flushPending();
    LocalNotificationManager::removeNewuser();
    return true;
}

void EscapeButton::onRemoved(rt::Event& e) {
    if (e.target() != e.currentTarget())
        return;
    feedback_.stop();
}

} // namespace game
