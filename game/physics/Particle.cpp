/*
 * Advances a particle by one step: gravity and resistance change the velocity first, then the new
 * velocity moves it.
 */
#include "game/physics/Particle.h"

namespace game {

void Particle::step() {
    previous = position;
    if (useGravity)
        velocity.y += GRAVITY;
    if (useResistance)
        velocity = velocity * (1 - RESISTANCE);
    position = position + velocity;
    rotation += spin;
    if (useBounce && position.y > floorY) {
        // With floorY 100 and bounce 0.6, a y of 110 becomes 94.
        position.y = floorY - (position.y - floorY) * bounce;
        velocity.y = -velocity.y * bounce;
    }
}

} // namespace game
