/*
 * Takes its symbol from the field bundle once, at construction, so the bundle must be converted
 * beforehand.
 */
#include "game/gpu/WashingGpu.h"

#include "game/gpu/FieldGpu.h"
#include "runtime/gpu/Bundle.h"

namespace game {

WashingGpu::WashingGpu()
    : rt::gpu::GpuClip(FieldGpu::bundle() ? FieldGpu::bundle()->symbolByLinkage(FieldGpu::WASHING_LINKAGE)
                                          : nullptr) {
    setSequence(SEQUENCE);
}

} // namespace game
