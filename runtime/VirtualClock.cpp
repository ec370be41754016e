/*
 * Both readings move by the same step, so only setDeviceTime() changes the gap between them.
 */
#include "runtime/VirtualClock.h"

namespace rt {

VirtualClock::VirtualClock(std::chrono::milliseconds deviceTimeAtStart) : deviceTime_(deviceTimeAtStart) {}

void VirtualClock::advance(std::chrono::milliseconds step) {
    if (step.count() <= 0)
        return;
    runTime_ += step;
    deviceTime_ += step;
}

// At 300, a target of 200 gives -100, which advance() drops.
void VirtualClock::advanceTo(std::chrono::milliseconds runTime) {
    advance(runTime - runTime_);
}

} // namespace rt
