#pragma once

#include "runtime/Pose.h"

#include <vector>

namespace rt {

/// The full pose of a keyed instance at one frame of its timeline (frames count from 1).
struct PoseKey {
    int frame = 1;
    Pose pose;

    /// The pose at `frame` along `keys` (sorted by frame): the first key's before it, the last
    /// key's after it, values blended linearly between two keys and visibility switching at
    /// the key; `placed` when there are no keys.
    static Pose at(const std::vector<PoseKey>& keys, int frame, const Pose& placed);
};

} // namespace rt
