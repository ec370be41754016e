#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The pet of the title screens: it idles, then hops ("jump") or waves ("hand") at random, a
/// coin toss at each turn. It never takes a press, so the buttons around it stay easy to hit.
class pet_motion final : public rt::MovieClip {
public:
    static constexpr const char* JUMP = "jump";
    static constexpr const char* HAND = "hand";
    static constexpr int FRAME_CHOOSE = 140;
    static constexpr int FRAME_HOP_END = 157;
    static constexpr int FRAME_WAVE_END = 260;

    pet_motion();

private:
    void frame1();
    /// Plays from "jump" or "hand", each with chance one half.
    void jumpOrHand();
    static bool coin();
};

} // namespace game
