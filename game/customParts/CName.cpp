#include "game/customParts/CName.h"

#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"

namespace game {

CName::~CName() {
    if (auto looks = followed_.lock(); looks && changeListener_ != 0)
        looks->removeEventListener(changeListener_);
}

void CName::symbolReady() {
    stop();
    GameFont::setTextField(std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf")).get());
    if (Framework::data) {
        followed_ = Framework::data->custom;
        changeListener_ =
            Framework::data->custom->addEventListener(rt::Event::CHANGE, [this](rt::Event&) { update(); });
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
