/*
 * Shows a short notice that closes on a click, and answers whether escape is unlocked. The gate
 * asks UpgradeManager first and builds a notice only on refusal, filling in the text after the
 * window exists.
 */
#include "game/popup/PopLock.h"

#include "game/framework/Framework.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameSound.h"
#include "game/popup/OpenWindow.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/TextFit.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"

namespace game {

namespace {
constexpr const char* TF = "tf";
// The trailing space matters: the level is appended directly, so a limit of 20 reads "Unlock at
// Level 20".
constexpr const char* ESCAPE_LOCK_TEXT = "Unlock at Level ";
} // namespace

std::shared_ptr<PopLock> PopLock::create() {
    FirebaseManager::logEvent(FirebaseManager::POP_LOCK);
    auto window = openWindow<PopLock>(LINKAGE, "PopLock");
    if (!window)
        return nullptr;
    GameSound::getInstance()->cannot();
    return window;
}

// The answer does not depend on the notice: if the window cannot be made, the gate still refuses.
bool PopLock::passEscapeGate() {
    if (UpgradeManager::checkEscape())
        return true;
    if (auto notice = create())
        notice->setText(ESCAPE_LOCK_TEXT + std::to_string(UpgradeManager::getLimitEscape()));
    return false;
}

void PopLock::symbolReady() {
    if (auto* field = dynamic_cast<rt::TextField*>(getChildByName(TF).get()))
        GameFont::setTextField(field);
    click_ = subscribe(rt::MouseEvent::CLICK, this, &PopLock::onClick);
}

void PopLock::setText(const std::string& text) {
    // The cast gives null for a missing child as well as for one that is not a text field; either
    // way the call does nothing.
    if (auto* field = dynamic_cast<rt::TextField*>(getChildByName(TF).get())) {
        field->setText(text);
        TextFit::fit(*field);
    }
}

std::string PopLock::text() const {
    auto* field = dynamic_cast<const rt::TextField*>(getChildByName(TF).get());
    return field ? field->text() : std::string();
}

void PopLock::onClick(rt::Event&) {
    auto keep = shared_from_this();
    remove();
}

} // namespace game
