#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace game {

/// The income-rate display's measure: the mean lemon gain of the latest rising samples, taken
/// about once a second from the lemon count itself, so that every source of lemons counts.
///
/// One sampler serves the run: a display made anew (when the main stage shows it again)
/// continues the same average.
class CpsSampler final {
public:
    static constexpr std::chrono::milliseconds PERIOD{1000};
    static constexpr std::size_t KEPT = 30;

    /// Called on every frame; samples only once more than PERIOD has passed since the last
    /// sample. Returns true when the average changed (a rising sample was kept).
    bool frame(std::chrono::milliseconds runTime, double gold);

    /// The average shown; 0 until the first rising sample.
    double cps() const { return cps_; }

private:
    double goldPrev_ = 0;
    double cps_ = 0;
    std::chrono::milliseconds time_{0};
    /// The kept gains, newest first.
    std::deque<double> gains_;
};

} // namespace game
