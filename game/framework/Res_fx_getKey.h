#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The key-gain animation: it stops at frame 44 and announces rt::Event::COMPLETE there, where
/// its openers pay the key.
class Res_fx_getKey final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_fx_getKey";
    static constexpr int FRAME_DONE = 44;

    Res_fx_getKey();
};

} // namespace game
