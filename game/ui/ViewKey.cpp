#include "game/ui/ViewKey.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "runtime/TextField.h"

#include <string>

namespace game {

void ViewKey::symbolReady() {
    stop();
    setVisible(false);
    // Art made outside a game (tests of the art alone) has no currencies to follow.
    if (!Framework::tryCurrent())
        return;
    added_ = subscribe(rt::Event::ADDED_TO_STAGE, this, &ViewKey::onStage);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &ViewKey::onStage);
    follow();
}

void ViewKey::follow() {
    change_ = GoldManager::getInstance()->subscribe(GoldManager::CHANGE_KEY, this, &ViewKey::onChange);
    update();
}

void ViewKey::onStage(rt::Event& event) {
    if (event.target() != this)
        return;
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

void ViewKey::onChange(rt::Event&) {
    update();
}

void ViewKey::update() {
    auto* run = Framework::tryCurrent();
    const bool shown = run && run->data && run->data->memoryLoad().isClear >= FROM_STAGE;
    setVisible(shown);
    if (shown)
        show(GoldManager::getInstance()->key());
}

void ViewKey::show(std::int64_t count) {
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_key")))
        field->setText(std::to_string(count));
}

} // namespace game
