#pragma once

#include "runtime/Clock.h"

namespace rt {

/// A clock that moves only when told: tests and headless runs step it, so an hour of play
/// takes as long as the work done in it.
///
/// Run time starts at 0. Device time starts at the given epoch and moves with run time; it can
/// also be set on its own (the user changing the device's clock), which leaves run time alone.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::chrono::milliseconds deviceTimeAtStart = std::chrono::milliseconds{0});

    std::chrono::milliseconds runTime() const override { return runTime_; }
    std::chrono::milliseconds deviceTime() const override { return deviceTime_; }

    /// Moves both readings forward. A negative step is a programming error and is ignored:
    /// run time never goes back.
    void advance(std::chrono::milliseconds step);
    /// Moves run time (and device time with it) to `runTime`; earlier moments are ignored.
    void advanceTo(std::chrono::milliseconds runTime);
    /// Sets the device's wall clock, forwards or back.
    void setDeviceTime(std::chrono::milliseconds epochMs) { deviceTime_ = epochMs; }

private:
    std::chrono::milliseconds runTime_{0};
    std::chrono::milliseconds deviceTime_;
};

} // namespace rt
