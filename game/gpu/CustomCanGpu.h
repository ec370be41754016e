#pragma once

#include "runtime/gpu/GpuSprite.h"

#include <memory>

namespace rt::gpu {
class GpuClip;
}

namespace game {

class CustomData;

/// A can of the pet's collection: the pet bundle's "Res_customCan" clip showing the head the
/// pet had (child `head`, frame head + 1) on a plain or premium can (child `can`, frame 2 for
/// a premium can, else 1).
class CustomCanGpu final : public rt::gpu::GpuSprite {
public:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        bool enable = true;
    };
    static State& current();

    static constexpr const char* LINKAGE = "Res_customCan";
    static constexpr const char* HEAD = "head";
    static constexpr const char* CAN = "can";

    static std::shared_ptr<CustomCanGpu> create();
    /// Builds the clip (empty when the pet bundle is not converted).
    CustomCanGpu();

    /// Shows the can of `data`.
    void load(const CustomData& data);

    /// The can clip (null without a bundle).
    std::shared_ptr<rt::gpu::GpuClip> mc;
};

} // namespace game
