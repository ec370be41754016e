#pragma once

#include <cstdint>
#include <memory>

namespace rt {

class Stage;
namespace gpu {
class GpuLayer;
}

/// The one entry for presses from the window front end and the script mode, in stage pixels.
///
/// A press goes to the classic display list first (Stage::pointerDown). When nothing there
/// takes it (the stage itself gets it), it goes to the GPU layers of the same stage beneath,
/// the one made last first, until one takes it (the press lies in its view port while it runs).
/// A touch that began on a GPU layer goes on to that layer until the pointer is lifted: its
/// moves and the up reach the layer as well as the stage. Moves and ups always reach the stage.
///
/// The GPU layers take one touch at a time: while one pointer holds a touch, presses of other
/// pointers do not reach them. A new press of the pointer that holds a touch (its up was
/// lost) ends that touch first.
///
/// Ownership: holds the stage by shared_ptr; finds the GPU layers through GpuLayer::layers().
class InputRouter final {
public:
    explicit InputRouter(std::shared_ptr<Stage> stage);

    /// The mouse or first finger (pointer 0). `pointerDown` returns whether anything took the
    /// press: an object of the display list or a GPU layer.
    bool pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);

    /// The GPU half alone, for a front end that gave the press to the stage itself and learnt
    /// that nothing there took it (the window's fall-through hook). Pointers are the front
    /// end's ids.
    bool layerPointerDown(std::int64_t pointer, double x, double y);
    void layerPointerMove(std::int64_t pointer, double x, double y);
    void layerPointerUp(std::int64_t pointer, double x, double y);

    const std::shared_ptr<Stage>& stage() const { return stage_; }

private:
    std::shared_ptr<Stage> stage_;
    /// The GPU layer holding the touch in progress, if any, and the pointer holding it.
    std::weak_ptr<gpu::GpuLayer> touchLayer_;
    std::int64_t touchPointer_ = 0;
};

} // namespace rt
