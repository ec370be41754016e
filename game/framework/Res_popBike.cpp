/*
 * Waits on frame 1, then at FRAME_DONE stops before leaving any parent it has.
 */
#include "game/framework/Res_popBike.h"

namespace game {

Res_popBike::Res_popBike() {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(FRAME_DONE, [this] {
        stop();
        if (auto* owner = parent())
            owner->removeChild(this);
    });
}

} // namespace game
