#pragma once

#include <chrono>

namespace game {

/// Keeps interstitials at least a minute apart, on the device clock. The time of the last
/// interstitial lives for the run only: a fresh start may show one at once.
class ADTimer final {
public:
    ADTimer() = delete;

    static constexpr std::chrono::milliseconds delay{60'000};

    /// True when no interstitial was recorded in this run, or more than `delay` has passed
    /// since the last one (exactly `delay` is not yet enough).
    static bool isReady();
    /// Records now as the time of the last interstitial: callers run it when one is dismissed,
    /// so the minute counts from the dismissal.
    static void updateTime();

private:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        std::chrono::milliseconds time_{0};
    };
    static State& state();
};

} // namespace game
