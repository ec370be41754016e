#pragma once

#include "runtime/gpu/GpuClip.h"

namespace game {

/// The washing: the field bundle's "Res_washing" clip playing its sequence "start". The end of
/// that sequence (rt::gpu::GpuClip::SEQUENCE_END) is the end of the washing; the play logic
/// listens for it, then removes and disposes the clip.
class WashingGpu final : public rt::gpu::GpuClip {
public:
    static constexpr const char* SEQUENCE = "start";

    /// An empty clip when the field bundle is not converted.
    WashingGpu();
};

} // namespace game
