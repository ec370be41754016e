#pragma once

#include "runtime/Clock.h"

namespace rt {

/// The real clocks: run time from the monotonic clock since construction, device time from the
/// system's wall clock.
class SystemClock final : public Clock {
public:
    SystemClock();

    std::chrono::milliseconds runTime() const override;
    std::chrono::milliseconds deviceTime() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace rt
