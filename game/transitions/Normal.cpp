#include "game/transitions/Normal.h"

#include <cmath>

namespace game {

void Normal::init(Shock& s) {
    s.b = 1;
    // Evened before the first swing, not after it: the frames' swings add up to the evened
    // power, so a first swing by any other amount would leave the property one unit off.
    s.power += std::fmod(s.power, 2);
    s.add(-s.power);
}

bool Normal::enterframe(Shock& s) {
    s.add(s.power * s.b);
    if (s.power > 0) {
        s.add(s.power * s.b);
        s.power -= 1;
        s.b = -s.b;
        return false;
    }
    return true;
}

} // namespace game
