#pragma once

#include "runtime/gpu/GpuSprite.h"

namespace rt::gpu {

class GpuLayer;

/// The top of a GPU layer's tree: its root object is the stage's child. The stage has a size
/// of its own in GPU units, which the layer maps onto its view port.
///
/// Ownership: the layer owns its stage; `layer()` is a back pointer the layer clears when it
/// dies first.
class GpuStage final : public GpuSprite {
public:
    GpuStage(double width, double height) : width_(width), height_(height) { stage_ = this; }

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    void setStageSize(double width, double height) {
        width_ = width;
        height_ = height;
    }

    /// The layer drawing this stage, or null once it is gone.
    GpuLayer* layer() const { return layer_; }

    /// A touch on the stage that lands on nothing else lands on the stage itself.
    GpuDisplayObject* hitTest(const Point& local) override;

private:
    friend class GpuLayer;

    double width_;
    double height_;
    GpuLayer* layer_ = nullptr;
};

} // namespace rt::gpu
