#pragma once

#include "game/transitions/Shock.h"

namespace game {

/// The game's shake: a back-and-forth that loses 2 units of swing every two frames and ends
/// where it began. With power 10 the offset is -10 at once, then +10, -8, +8, -6, +6, -4, +4,
/// -2, +2 and 0 at the ends of the next ten frames; the eleventh frame ends the shake (about a
/// quarter of a second at 45 frames per second).
class Normal final {
public:
    Normal() = delete;

    /// Starts the swing one power to the negative side. An odd power is first raised to the
    /// next even one, so the swings add up to zero.
    static void init(Shock& s);
    /// One frame of the swing; true once the power is spent.
    static bool enterframe(Shock& s);

    /// Both operations, for `Shock::create`.
    static Shock::Easing easing() { return {&Normal::init, &Normal::enterframe}; }
};

} // namespace game
