#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The bicycle notice: still on frame 1 until someone plays it; at frame 180 it stops and takes
/// itself off its parent.
class Res_popBike final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_popBike";
    static constexpr int FRAME_DONE = 180;

    Res_popBike();
};

} // namespace game
