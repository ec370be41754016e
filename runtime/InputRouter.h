#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace rt {

class Stage;
namespace gpu {
class GpuLayer;
}

/// The one entry for presses, from the window front end and the script mode alike, in stage
/// pixels. Each front end turns its own units into stage pixels first; from here on a tap in a
/// script and a click in the window take the same path.
///
/// Pointers are the front end's ids: `MOUSE` (0) for the mouse and for scripts, any other id
/// for a finger. The first pointer to go down drives the stage until it is lifted; the mouse
/// also moves the stage's pointer while nothing is down (hovering). Further pointers pressed
/// meanwhile reach only the GPU layers.
///
/// A press of the pointer that drives the stage goes to the classic display list first
/// (Stage::pointerDown). When nothing there takes it (the stage itself gets it), it goes to the
/// GPU layers of the same stage beneath, the one made last first, until one takes it (the press
/// lies in its view port while it runs). A touch that began on a GPU layer goes on to that layer
/// until its pointer is lifted: its moves and its up reach the layer as well as the stage.
///
/// The GPU layers take one touch at a time: while one pointer holds a touch, presses of other
/// pointers do not reach them. A new press of the pointer that holds a touch (its up was lost)
/// ends that touch first.
///
/// Ownership: holds the stage by shared_ptr; finds the GPU layers through GpuLayer::layers().
class InputRouter final {
public:
    using PointerId = std::int64_t;
    static constexpr PointerId MOUSE = 0;

    explicit InputRouter(std::shared_ptr<Stage> stage);

    /// Returns whether anything took the press: an object of the display list or a GPU layer.
    bool pointerDown(PointerId pointer, double x, double y);
    void pointerMove(PointerId pointer, double x, double y);
    void pointerUp(PointerId pointer, double x, double y);

    /// The mouse.
    bool pointerDown(double x, double y) { return pointerDown(MOUSE, x, y); }
    void pointerMove(double x, double y) { pointerMove(MOUSE, x, y); }
    void pointerUp(double x, double y) { pointerUp(MOUSE, x, y); }

    const std::shared_ptr<Stage>& stage() const { return stage_; }

private:
    bool layerDown(PointerId pointer, double x, double y);
    void layerMove(PointerId pointer, double x, double y);
    void layerUp(PointerId pointer, double x, double y);

    std::shared_ptr<Stage> stage_;
    /// The pointer driving the stage while it is down.
    std::optional<PointerId> stagePointer_;
    /// The GPU layer holding the touch in progress, if any, and the pointer holding it.
    std::weak_ptr<gpu::GpuLayer> touchLayer_;
    PointerId touchPointer_ = MOUSE;
};

} // namespace rt
