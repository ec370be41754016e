#pragma once

#include <cstdint>

namespace game {

/// The shadow copies that guard the saved counters against plain editing: the ball game's hit
/// count, the day's best ball game and the escape counter each keep, beside the value, the value
/// combined with KEY. A value whose shadow disagrees has been edited and is not raised.
class ShadowGuard final {
public:
    ShadowGuard() = delete;

    /// The sign bit is set, so the shadow of no count of 0 or more is 0 (which reads as "no
    /// shadow yet"). Never change it: every save ever written depends on it.
    static constexpr std::int32_t KEY = static_cast<std::int32_t>(0xB529'7A4Du);

    /// The shadow of a value: its whole part taken modulo 2^32 as a signed 32-bit number, combined
    /// with KEY. NaN and the infinities count as 0 (no undefined conversion).
    static double shadow(double value);
    /// Whether `stored` is the shadow of `value`.
    static bool agrees(double value, double stored) { return stored == shadow(value); }
};

} // namespace game
