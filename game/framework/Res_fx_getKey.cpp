/*
 * Stops the clip before dispatching COMPLETE, so listeners find it already halted.
 */
#include "game/framework/Res_fx_getKey.h"

namespace game {

Res_fx_getKey::Res_fx_getKey() {
    addFrameScript(FRAME_DONE, [this] {
        stop();
        dispatchEvent(rt::Event(rt::Event::COMPLETE));
    });
}

} // namespace game
