/*
 * Lets the stage itself take touches inside its width and height that no child takes; hidden or
 * untouchable, it takes none.
 */
#include "runtime/gpu/GpuStage.h"

namespace rt::gpu {

GpuDisplayObject* GpuStage::hitTest(const Point& local) {
    if (!visible() || !touchable())
        return nullptr;
    if (auto* hit = GpuSprite::hitTest(local))
        return hit;
    return Rectangle(0, 0, width_, height_).contains(local) ? this : nullptr;
}

} // namespace rt::gpu
