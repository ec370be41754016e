/*
 * Tests a point against the sprite's own drawing: its bounds, or graphics_.hitTest with shapeFlag.
 */
#include "runtime/Sprite.h"

namespace rt {

bool Sprite::hitTestContent(const Point& local, bool shapeFlag) const {
    if (!shapeFlag) {
        auto bounds = graphics_.bounds();
        return bounds && bounds->contains(local);
    }
    return graphics_.hitTest(local);
}

} // namespace rt
