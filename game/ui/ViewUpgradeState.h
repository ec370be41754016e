#pragma once

#include <chrono>

namespace game {

/// What every next-upgrade gauge of a run shares: the segment count last shown by any of them
/// and when the first count of the run was shown, so that a gauge made anew by a frame change
/// does not light segments that an earlier one already lit. A slot of the current run.
struct ViewUpgradeState final {
    int prev_i_static = -1;
    std::chrono::milliseconds time_start{0};
};

} // namespace game
