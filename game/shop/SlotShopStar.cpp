/*
 * Parks the star at two frames, the first with its number hidden and LAST_FRAME with it shown;
 * frames between play freely.
 */
#include "game/shop/SlotShopStar.h"

namespace game {

void SlotShopStar::symbolReady() {
    addFrameScript(1, [this] {
        stop();
        showNumber(false);
    });
    addFrameScript(LAST_FRAME, [this] {
        stop();
        showNumber(true);
    });
}

void SlotShopStar::showNumber(bool shown) {
    if (auto number = getChildByName("tf_num"))
        number->setVisible(shown);
}

} // namespace game
