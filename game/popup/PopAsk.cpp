/*
 * Runs a yes/no question from opening to answer. symbolReady hides and mutes the buttons, then
 * wires their clicks and the window's own stage events. A click goes through the virtual onYes or
 * onNo, which a subclass can override to postpone the answer, on to answerYes or answerNo. Those
 * send the result event and close the window, and the removal then ends the per-frame raising and
 * logs the answer.
 */
#include "game/popup/PopAsk.h"

#include "game/framework/GameFont.h"
#include "game/popup/OpenWindow.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/TextFit.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

#include <cmath>

namespace game {

namespace {
constexpr const char* BTN_YES = "btn_yes";
constexpr const char* BTN_NO = "btn_no";
constexpr const char* TF_MSG = "tf_msg";
} // namespace

std::shared_ptr<PopAsk> PopAsk::create() {
    return openWindow<PopAsk>(LINKAGE, "PopAsk");
}

void PopAsk::symbolReady() {
    if (auto* field = dynamic_cast<rt::TextField*>(getChildByName(TF_MSG).get()))
        GameFont::setTextField(field);
    setButtonsLive(false);
    answerDelay_ =
        rt::Runtime::current().scheduler().schedule(ANSWER_DELAY, [this] { setButtonsLive(true); });
    if (auto yes = getChildByName(BTN_YES))
        yesClick_ = yes->subscribe(rt::MouseEvent::CLICK, this, &PopAsk::onYes);
    if (auto no = getChildByName(BTN_NO))
        noClick_ = no->subscribe(rt::MouseEvent::CLICK, this, &PopAsk::onNo);
    frame_ = subscribe(rt::Event::ENTER_FRAME, this, &PopAsk::onFrame);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PopAsk::onRemoved);
}

void PopAsk::setButtonsLive(bool live) {
    for (const char* name : {BTN_YES, BTN_NO}) {
        auto button = getChildByName(name);
        if (!button)
            continue;
        button->setAlpha(live ? 1 : 0);
        button->setMouseEnabled(live);
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(button.get()))
            container->setMouseChildren(live);
    }
}

void PopAsk::msg(const std::string& text) {
    auto* field = dynamic_cast<rt::TextField*>(getChildByName(TF_MSG).get());
    if (!field)
        return;
    field->setText(text);
    TextFit::fit(*field);
}

void PopAsk::onYes(rt::Event&) {
    answerYes();
}

void PopAsk::onNo(rt::Event&) {
    answerNo();
}

void PopAsk::answerYes() {
    // A listener may drop its reference to the window during the dispatch; keep holds the object
    // until remove has returned.
    auto keep = shared_from_this();
    // Set before remove, since onRemoved reads it for the log; a close by any other way leaves it
    // false and is logged as a no.
    yes_ = true;
    dispatchEvent(rt::Event(rt::Event::COMPLETE));
    remove();
}

void PopAsk::answerNo() {
    auto keep = shared_from_this();
    dispatchEvent(rt::Event(rt::Event::CANCEL));
    remove();
}

void PopAsk::onFrame(rt::Event&) {
    // Effects and windows made after the question must stay beneath it.
    auto* p = parent();
    if (p && p->getChildIndex(this) != p->numChildren() - 1)
        p->setChildIndex(this, p->numChildren() - 1);
}

void PopAsk::onRemoved(rt::Event& e) {
    if (e.target() != e.currentTarget())
        return;
    frame_.reset();
    // NaN and infinity must be turned away here, because converting them to an integer is
    // undefined; a finite need loses its fraction, 7.9 becoming 7.
    if (!need || *need == 0 || !std::isfinite(*need))
        return;
    const auto whole = static_cast<long long>(*need);
    FirebaseManager::logEvent(FirebaseManager::popAskAnswerEvent(whole, yes_));
}

} // namespace game
