/*
 * Keeps the pet moving by tossing a coin at the end of each stretch of frames. The idle and the
 * wave end in a jump to one of two labels, while a hop either repeats or simply plays on past its
 * last frame.
 */
#include "game/framework/pet_motion.h"

#include "runtime/Random.h"
#include "runtime/Runtime.h"

namespace game {

pet_motion::pet_motion() {
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(FRAME_CHOOSE, [this] { jumpOrHand(); });
    addFrameScript(FRAME_HOP_END, [this] {
        if (coin())
            gotoAndPlay(std::string_view(JUMP));
    });
    addFrameScript(FRAME_WAVE_END, [this] { jumpOrHand(); });
}

bool pet_motion::coin() {
    return rt::Runtime::current().random().next() < 0.5;
}

void pet_motion::frame1() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void pet_motion::jumpOrHand() {
    gotoAndPlay(std::string_view(coin() ? JUMP : HAND));
}

} // namespace game
