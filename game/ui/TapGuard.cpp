/*
 * Forgets a press once a move ends too far away; returning does not restore it.
 */
#include "game/ui/TapGuard.h"

namespace game {

void TapGuard::move(double stageX, double stageY) {
    if (pressPoint_ && rt::Point::distance(*pressPoint_, rt::Point(stageX, stageY)) >= DRAG_DISTANCE)
        pressPoint_.reset();
}

} // namespace game
