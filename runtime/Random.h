#pragma once

#include <cstdint>
#include <random>

namespace rt {

/// The runtime's one uniform random source. Seeded once (from the command line or a test for
/// repeatable runs, else from the device's entropy); every draw of the game comes from here so
/// a seed replays a whole run.
class Random final {
public:
    /// Seeded from std::random_device.
    Random();
    explicit Random(std::uint64_t seed);

    /// Uniform in [0, 1); never returns 1.
    double next();
    /// Whole number uniform in [0, count): the floor of next() × count. 0 when count is 0.
    std::uint64_t below(std::uint64_t count);

    void seed(std::uint64_t seed);
    std::uint64_t seedValue() const { return seed_; }

private:
    std::uint64_t seed_;
    std::mt19937_64 engine_;
};

} // namespace rt
