/*
 * Hooks the onWait and onRain handlers to two timeline frames.
 */
#include "game/popup/Res_pop_fever.h"

namespace game {

void Res_pop_fever::symbolReady() {
    addFrameScript(FRAME_WAIT, [this] { onWait(); });
    addFrameScript(FRAME_RAIN, [this] { onRain(); });
}

} // namespace game
