#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The egg of the naming screen (the main stage's `agg`): it rocks in and waits at frame 58;
/// the naming screen plays it from its label "open", it cracks with the chick's cry at frame 70
/// and stays open at frame 107.
class agg final : public rt::MovieClip {
public:
    static constexpr const char* OPEN = "open";
    static constexpr int FRAME_WAIT = 58;
    static constexpr int FRAME_CHICK = 70;
    static constexpr int FRAME_OPEN = 107;

    agg();
};

} // namespace game
