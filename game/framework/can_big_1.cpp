/*
 * Hides itself on frame 1, so a replay from there starts out of sight again.
 */
#include "game/framework/can_big_1.h"

namespace game {

can_big_1::can_big_1() {
    addFrameScript(1, [this] { setVisible(false); });
    addFrameScript(FRAME_SHOW, [this] { setVisible(true); });
    addFrameScript(FRAME_STILL, [this] { stop(); });
}

} // namespace game
