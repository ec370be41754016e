/*
 * Fills a can card from the record passed to load, skipping any child the clip lacks.
 */
#include "game/customParts/CustomCan.h"

#include "game/customParts/CHead.h"
#include "game/customParts/CustomData.h"
#include "game/framework/GameFont.h"
#include "runtime/TextField.h"

namespace game {

void CustomCan::symbolReady() {
    stop();
    GameFont::setTextField(std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf")).get());
}

void CustomCan::load(const CustomData& data) {
    if (auto head = std::dynamic_pointer_cast<CHead>(getChildByName("head"))) {
        // Retire the head before showing the choice; otherwise its arrival on stage would
        // subscribe it to the live looks and replace this can's frame.
        head->removeEvent();
        head->show(data.head());
    }
    if (auto can = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName("can")))
        can->gotoAndStop(data.good() ? 2 : 1);
    if (auto tf = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf")))
        tf->setText(data.name);
}

} // namespace game
