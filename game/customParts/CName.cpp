#include "game/customParts/CName.h"

#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"

namespace game {

void CName::symbolReady() {
    stop();
    GameFont::setTextField(std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf")).get());
    if (auto* run = Framework::tryCurrent(); run && run->data) {
        followed_ = run->data->custom;
        changeListener_ = run->data->custom->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); });
    }
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() == this)
            update();
    });
}

void CName::update() {
    const auto looks = followed_.lock();
    if (auto tf = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf")); tf && looks)
        tf->setText(looks->name);
}

} // namespace game
