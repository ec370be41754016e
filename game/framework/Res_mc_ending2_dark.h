#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The darkening at the end of the escape, with the pet (`pet`) walking off into the night: it
/// stops at frame 223 and announces rt::Event::COMPLETE, where the escape pays.
class Res_mc_ending2_dark final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_mc_ending2_dark";
    static constexpr int FRAME_DONE = 223;

    Res_mc_ending2_dark();
};

} // namespace game
