/*
 * Builds a can's picture from the pet bundle and picks its frames from the saved data; the bundle
 * is looked up only at construction, so a can made without one stays empty.
 */
#include "game/gpu/CustomCanGpu.h"

#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/gpu/PetGpu.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/GpuClip.h"

namespace game {

CustomCanGpu::State& CustomCanGpu::current() {
    return Framework::current().slot<State>();
}

std::shared_ptr<CustomCanGpu> CustomCanGpu::create() {
    return std::make_shared<CustomCanGpu>();
}

CustomCanGpu::CustomCanGpu() {
    if (PetGpu::bundle())
        mc = PetGpu::bundle()->createSymbol(LINKAGE);
    if (mc) {
        mc->stop();
        addChild(mc);
    }
}

void CustomCanGpu::load(const CustomData& data) {
    if (!mc)
        return;
    // Head 0 shows frame 1, head 3 frame 4.
    if (auto head = mc->getChildByName<rt::gpu::GpuClip>(HEAD))
        head->gotoAndStop(static_cast<int>(data.head()) + 1);
    if (auto can = mc->getChildByName<rt::gpu::GpuClip>(CAN))
        can->gotoAndStop(data.good() ? 2 : 1);
}

} // namespace game
