#include "game/ui/CpsSampler.h"

#include <numeric>

namespace game {

bool CpsSampler::frame(std::chrono::milliseconds runTime, double gold) {
    if (runTime - time_ <= PERIOD)
        return false;
    time_ = runTime;
    bool changed = false;
    // The first sample of a run and a sample after an empty purse only set the base: a gain
    // measured from nothing would be the whole purse.
    if (gold - goldPrev_ > 0 && goldPrev_ != 0) {
        gains_.push_front(gold - goldPrev_);
        if (gains_.size() > KEPT)
            gains_.resize(KEPT);
        cps_ = std::accumulate(gains_.begin(), gains_.end(), 0.0) / static_cast<double>(gains_.size());
        changed = true;
    }
    goldPrev_ = gold;
    return changed;
}

} // namespace game
