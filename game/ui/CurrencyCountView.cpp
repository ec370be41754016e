/*
 * Shows one currency's count in the art and keeps it current. Both a change event and a return to
 * the stage end in update(), which settles visibility from the saved progress stage first and
 * writes count() through show() only if the view is shown.
 */
#include "game/ui/CurrencyCountView.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "runtime/TextField.h"

#include <string>

namespace game {

CurrencyCountView::CurrencyCountView(const char* changeType, int fromStage, bool hiddenAtFirst)
    : changeType_(changeType), fromStage_(fromStage), hiddenAtFirst_(hiddenAtFirst) {}

void CurrencyCountView::symbolReady() {
    stop();
    if (hiddenAtFirst_)
        setVisible(false);
    // Art made outside a game (tests of the art alone) has no currencies to follow.
    if (!Framework::tryCurrent())
        return;
    added_ = subscribe(rt::Event::ADDED_TO_STAGE, this, &CurrencyCountView::onStage);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &CurrencyCountView::onStage);
    follow();
}

void CurrencyCountView::follow() {
    change_ = GoldManager::getInstance()->subscribe(changeType_, this, &CurrencyCountView::onChange);
    update();
}

void CurrencyCountView::onStage(rt::Event& event) {
    if (event.target() != this)
        return;
    // The empty handle left here is also the sign, at the next ADDED_TO_STAGE, that follow() has
    // to subscribe again.
    if (event.type() == rt::Event::REMOVED_FROM_STAGE) {
        change_.reset();
        return;
    }
    // The art poses a placed instance after making it: its visibility is set again here.
    if (!change_)
        follow();
    else
        update();
}

void CurrencyCountView::onChange(rt::Event&) {
    update();
}

void CurrencyCountView::update() {
    auto* run = Framework::tryCurrent();
    // With fromStage_ 4, a saved stage of 2 hides the count and 4 shows it. Without a game or its
    // data it is hidden.
    const bool shown = run && run->data && run->data->memoryLoad().isClear >= fromStage_;
    setVisible(shown);
    if (shown)
        show(count());
}

void CurrencyCountView::show(std::int64_t value) {
    // Art without a text of this name is left as it is.
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_key")))
        field->setText(std::to_string(value));
}

} // namespace game
