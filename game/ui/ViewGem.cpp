#include "game/ui/ViewGem.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "runtime/TextField.h"

#include <string>

namespace game {

void ViewGem::symbolReady() {
    stop();
    // Art made outside a game (tests of the art alone) has no currencies to follow.
    if (!Framework::tryCurrent())
        return;
    added_ = subscribe(rt::Event::ADDED_TO_STAGE, this, &ViewGem::onStage);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &ViewGem::onStage);
    follow();
}

void ViewGem::follow() {
    change_ = GoldManager::getInstance()->subscribe(GoldManager::CHANGE_GEM, this, &ViewGem::onChange);
    update();
}

void ViewGem::onStage(rt::Event& event) {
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

void ViewGem::onChange(rt::Event&) {
    update();
}

void ViewGem::update() {
    auto* run = Framework::tryCurrent();
    const bool shown = run && run->data && run->data->memoryLoad().isClear >= FROM_STAGE;
    setVisible(shown);
    if (!shown)
        return;
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_key")))
        field->setText(std::to_string(GoldManager::getInstance()->gem()));
}

} // namespace game
