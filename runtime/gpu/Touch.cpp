/*
 * Converts a touch's stored stage positions into an object's coordinates on request and tests
 * whether its target sits in a subtree.
 */
#include "runtime/gpu/Touch.h"

#include "runtime/gpu/GpuDisplayObject.h"
#include "runtime/gpu/GpuSprite.h"

namespace rt::gpu {

Point Touch::getLocation(const GpuDisplayObject* space) const {
    return space ? space->globalToLocal(global_) : global_;
}

Point Touch::getPreviousLocation(const GpuDisplayObject* space) const {
    return space ? space->globalToLocal(previous_) : previous_;
}

// Both positions use the space's present transform, so its own motion since the last report is not
// counted.
Point Touch::getMovement(const GpuDisplayObject* space) const {
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const GpuDisplayObject* object) const {
    if (!object)
        return false;
    const auto target = target_.lock();
    for (const GpuDisplayObject* o = target.get(); o; o = o->parent()) {
        if (o == object)
            return true;
    }
    return false;
}

} // namespace rt::gpu
