#include "runtime/Random.h"

namespace rt {

namespace {

std::uint64_t entropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

Random::Random() : Random(entropySeed()) {}

Random::Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

double Random::next() {
    // The top 53 bits fill a double's mantissa exactly, so every value is reachable and 1.0
    // is not; std::generate_canonical may round up to 1.0 on some library versions.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::uint64_t Random::below(std::uint64_t count) {
    if (count == 0)
        return 0;
    const auto value = static_cast<std::uint64_t>(next() * static_cast<double>(count));
    return value < count ? value : count - 1;
}

void Random::seed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

} // namespace rt
