#include "runtime/InputRouter.h"

#include "runtime/Stage.h"
#include "runtime/gpu/GpuLayer.h"

namespace rt {

InputRouter::InputRouter(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}

bool InputRouter::pointerDown(double x, double y) {
    // A touch still held by this pointer lost its up: it ends before anything new begins.
    layerPointerUp(0, x, y);
    if (stage_->pointerDown(x, y))
        return true;
    return layerPointerDown(0, x, y);
}

void InputRouter::pointerMove(double x, double y) {
    stage_->pointerMove(x, y);
    layerPointerMove(0, x, y);
}

void InputRouter::pointerUp(double x, double y) {
    stage_->pointerUp(x, y);
    layerPointerUp(0, x, y);
}

bool InputRouter::layerPointerDown(std::int64_t pointer, double x, double y) {
    if (!touchLayer_.expired()) {
        if (pointer != touchPointer_)
            return false;
        layerPointerUp(pointer, x, y);
    }
    const auto layers = gpu::GpuLayer::layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const auto& layer = *it;
        if (layer->platformStage() != stage_)
            continue;
        if (layer->pointerDown(x, y)) {
            touchLayer_ = layer;
            touchPointer_ = pointer;
            return true;
        }
    }
    return false;
}

void InputRouter::layerPointerMove(std::int64_t pointer, double x, double y) {
    if (pointer != touchPointer_)
        return;
    if (auto layer = touchLayer_.lock())
        layer->pointerMove(x, y);
}

void InputRouter::layerPointerUp(std::int64_t pointer, double x, double y) {
    if (pointer != touchPointer_)
        return;
    if (auto layer = touchLayer_.lock())
        layer->pointerUp(x, y);
    touchLayer_.reset();
}

} // namespace rt
