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
    static constexpr const char* LINKAGE = "Res_customCan";
    static constexpr const char* HEAD = "head";
    static constexpr const char* CAN = "can";

    /// Whether new cans may drop onto the belt: off during the ball game, the cycle run and
    /// the escape.
    static inline bool enable = true;

    static std::shared_ptr<CustomCanGpu> create();
    /// Builds the clip (empty when the pet bundle is not converted).
    CustomCanGpu();

    /// Shows the can of `data`.
    void load(const CustomData& data);

    /// The can clip (null without a bundle).
    std::shared_ptr<rt::gpu::GpuClip> mc;
};

} // namespace game
