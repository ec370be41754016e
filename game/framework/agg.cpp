/*
 * Halts the egg at its two resting frames and plays the chick sound between them, when a sound
 * object exists.
 */
#include "game/framework/agg.h"

#include "game/framework/Framework.h"
#include "game/framework/GameSound.h"

namespace game {

agg::agg() {
    addFrameScript(FRAME_WAIT, [this] { stop(); });
    addFrameScript(FRAME_CHICK, [] {
        if (Framework::current().sound)
            Framework::current().sound->chick();
    });
    addFrameScript(FRAME_OPEN, [this] { stop(); });
}

} // namespace game
