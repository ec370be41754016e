#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The big can of the ending's story: out of sight until frame 10, where it pops in, and still
/// from frame 18.
class can_big_1 final : public rt::MovieClip {
public:
    static constexpr int FRAME_SHOW = 10;
    static constexpr int FRAME_STILL = 18;

    can_big_1();
};

} // namespace game
