#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/Rectangle.h"

#include <memory>
#include <optional>

namespace rt::gpu {
class GpuDisplayObject;
class GpuSprite;
} // namespace rt::gpu

namespace game {

/// The follow camera: slides the field's scrolling part so that the target stays inside a dead
/// zone of the screen and the ground never leaves a gap at the screen's edges. Only horizontal
/// positions change.
///
/// Ownership: the camera holds the area and the target weakly and registers one frame
/// listener on the area (from `fix` until the camera dies), so the field and the pet may go
/// first; the play logic owns the camera.
class ScrollFieldGpu final {
public:
    static constexpr double STAGE_WIDTH = 640;
    static constexpr double STAGE_HEIGHT = 960;
    static constexpr double MARGIN_X = 150;
    static constexpr double MARGIN_Y = 75;
    /// The share of the remaining distance covered each frame.
    static constexpr double FACTOR = 0.25;
    /// The area must contain a child named "map", the ground.
    static constexpr const char* MAP = "map";

    /// The default dead zone: 150 in from the sides, 75 from top and bottom.
    static rt::Rectangle defaultDeadZone();

    explicit ScrollFieldGpu(const std::shared_ptr<rt::gpu::GpuSprite>& area);
    ~ScrollFieldGpu();
    ScrollFieldGpu(const ScrollFieldGpu&) = delete;
    ScrollFieldGpu& operator=(const ScrollFieldGpu&) = delete;

    /// Follows `target` from the next frame of the area on; `deadZone` in screen coordinates.
    void fix(const std::shared_ptr<rt::gpu::GpuDisplayObject>& target,
             std::optional<rt::Rectangle> deadZone = std::nullopt);
    /// Moves the area toward the target by `factor` of the way out of the dead zone.
    void look(double factor);
    /// Keeps the target over the ground horizontally.
    void limtScreen();
    /// One frame of the camera: measure, look with FACTOR, limit.
    void step();

    const rt::Rectangle& rect() const { return rect_; }

private:
    void measure();

    std::weak_ptr<rt::gpu::GpuSprite> area_;
    std::weak_ptr<rt::gpu::GpuDisplayObject> target_;
    double stageWidth_ = STAGE_WIDTH;
    double stageHeight_ = STAGE_HEIGHT;
    rt::Rectangle rect_;
    rt::Rectangle targetBounds_;
    rt::Rectangle mapBounds_;
    rt::ListenerHandle frame_;
};

} // namespace game
