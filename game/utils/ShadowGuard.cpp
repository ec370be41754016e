#include "game/utils/ShadowGuard.h"

#include <cmath>

namespace game {

double ShadowGuard::shadow(double value) {
    if (!std::isfinite(value))
        return KEY;
    double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    // In range now, and the conversion from unsigned to signed is modular in C++20.
    const auto whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
    return whole ^ KEY;
}

} // namespace game
