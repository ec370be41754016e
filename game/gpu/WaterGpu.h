#pragma once

#include "game/utils/TweenManager.h"
#include "runtime/gpu/GpuImage.h"

#include <memory>

namespace game {

/// A water drop of the washing: an image of "Res_img_water" that flies down and to the left
/// for 0.3 s from about a given point, then takes itself off its parent. Drops come from a
/// static pool and go back to it when they leave the stage for any reason.
///
/// Ownership: the texture is shared by all drops; the pool shares every drop it made; a shown
/// drop is owned by its parent as well. Each drop owns its running tweens.
class WaterGpu final : public rt::gpu::GpuImage {
public:
    static constexpr const char* PICTURE = "Res_img_water";
    /// The start point is moved by up to this much on each axis.
    static constexpr double JITTER = 10;
    static constexpr double FLIGHT_X = -50;
    static constexpr double FLIGHT_Y = 100;
    /// The jitter also spreads the flight, this many times over.
    static constexpr double SPREAD = 3;
    static constexpr double FLIGHT_SECONDS = 0.3;

    /// A drop from the pool (the oldest returned first), or a new one.
    static std::shared_ptr<WaterGpu> create();
    /// Drops waiting in the pool for reuse.
    static std::size_t idleCount();

    explicit WaterGpu(std::shared_ptr<rt::gpu::Texture> texture);

    /// Starts the flight from about (x, y).
    void start(double x, double y);
    bool isFlying() const { return tweens_.size() > 0; }

private:
    void onLeave(rt::Event& event);

    TweenManager tweens_;
};

} // namespace game
