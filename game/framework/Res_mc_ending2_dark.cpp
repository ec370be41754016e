/*
 * Halts the playhead first, then tells listeners the animation is over.
 */
#include "game/framework/Res_mc_ending2_dark.h"

namespace game {

Res_mc_ending2_dark::Res_mc_ending2_dark() {
    addFrameScript(FRAME_DONE, [this] {
        stop();
        dispatchEvent(rt::Event(rt::Event::COMPLETE));
    });
}

} // namespace game
