/*
 * Lets the player edit the pet's name and stores it on done. The same cleaning is applied to the
 * starting text, after typing and again on done, so what is compared and saved has passed
 * PetName's rules. Both buttons end in removal, but only done writes anything.
 */
#include "game/popup/PopName.h"

#include "game/customParts/CustomData.h"
#include "game/customParts/PetName.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/popup/OpenWindow.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"

namespace game {

namespace {
constexpr const char* TF_NAME = "tf_name";
constexpr const char* BTN_DONE = "btn_done";
constexpr const char* BTN_CLOSE = "btn_close";
} // namespace

std::shared_ptr<PopName> PopName::create() {
    FirebaseManager::logEvent(FirebaseManager::GAME_POP_NAME);
    return openWindow<PopName>(LINKAGE, "PopName");
}

void PopName::symbolReady() {
    if (auto* field = dynamic_cast<rt::TextField*>(getChildByName(TF_NAME).get())) {
        field->setMaxChars(static_cast<int>(PetName::MAX_CHARS));
        // Without a run or its data the field keeps its own text, and the listeners are still
        // attached.
        if (auto* run = Framework::tryCurrent(); run && run->data)
            field->setText(PetName::clean(run->data->custom->name));
        typed_ = field->subscribe(rt::Event::CHANGE, this, &PopName::onTyped);
    }
    if (auto done = getChildByName(BTN_DONE))
        done_ = done->subscribe(rt::MouseEvent::CLICK, this, &PopName::onDone);
    if (auto close = getChildByName(BTN_CLOSE))
        close_ = close->subscribe(rt::MouseEvent::CLICK, this, &PopName::onClose);
}

void PopName::onTyped(rt::Event&) {
    // Typing can bring in what the field's cap does not stop: line breaks and other controls.
    auto* field = dynamic_cast<rt::TextField*>(getChildByName(TF_NAME).get());
    if (!field)
        return;
    const std::string kept = PetName::clean(field->text());
    // Written back only when cleaning changed something, so ordinary typing leaves the field
    // untouched.
    if (kept != field->text())
        field->setText(kept);
}

void PopName::onDone(rt::Event&) {
    auto* field = dynamic_cast<rt::TextField*>(getChildByName(TF_NAME).get());
    if (!field)
        return;
    const std::string name = PetName::clean(field->text());
    if (name.empty())
        return;
    // Holds the window until the handler returns, since remove may drop the last other reference.
    auto keep = shared_from_this();
    auto& run = Framework::current();
    GameData& data = *run.data;
    const auto& saved = data.memoryLoad().firstName;
    // A record without a name counts as changed. If "Momo" is saved and "Momo" is entered, the
    // save and the screen are left alone and the window just closes.
    if (!saved || *saved != name) {
        data.memoryLoad().firstName = name;
        data.memorySave();
        data.custom->name = name;
        if (auto* shown = dynamic_cast<rt::TextField*>(run.root->getChildByName(TF_NAME).get()))
            shown->setText(name);
    }
    remove();
}

void PopName::onClose(rt::Event&) {
    auto keep = shared_from_this();
    remove();
}

} // namespace game
