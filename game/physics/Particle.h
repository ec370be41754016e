#pragma once

#include "runtime/Point.h"

namespace game {

/// A point mass that moves by its velocity, falls by gravity and slows by air resistance, with
/// an optional bounce off a floor. Nothing in the game makes one yet; the ball keeps its own
/// simpler motion.
class Particle {
public:
    /// Added to the vertical velocity on every step while `useGravity` is set.
    static constexpr double GRAVITY = 1;
    /// The share of the velocity lost on every step while `useResistance` is set.
    static constexpr double RESISTANCE = 0.01;

    virtual ~Particle() = default;

    /// One step of motion; with `useBounce` the particle turns back up at `floorY`.
    void step();

    rt::Point position;
    rt::Point previous;
    rt::Point velocity;
    /// Degrees per step, added to `rotation`.
    double spin = 0;
    double rotation = 0;
    bool useGravity = true;
    bool useResistance = true;
    bool useBounce = false;
    double floorY = 0;
    /// The share of the speed kept by a bounce.
    double bounce = 0.6;
};

} // namespace game
