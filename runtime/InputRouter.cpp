/*
 * Routes each press to the stage first, and to the GPU layers only if the stage declines it or is
 * held by another pointer. Two records are kept apart: the pointer driving the stage, and the
 * layer touch with its pointer. Moves and ups are offered to both sides, each checked against its
 * own record.
 */
#include "runtime/InputRouter.h"

#include "runtime/Stage.h"
#include "runtime/gpu/GpuLayer.h"

namespace rt {

InputRouter::InputRouter(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}

bool InputRouter::pointerDown(PointerId pointer, double x, double y) {
    // A touch still held by this pointer lost its up: it ends before anything new begins.
    layerUp(pointer, x, y);
    if (stagePointer_ && *stagePointer_ != pointer)
        return layerDown(pointer, x, y);
    // The first pointer down, or the stage's own pointer pressed again after a lost up.
    stagePointer_ = pointer;
    if (stage_->pointerDown(x, y))
        return true;
    return layerDown(pointer, x, y);
}

void InputRouter::pointerMove(PointerId pointer, double x, double y) {
    const bool hovering = !stagePointer_ && pointer == MOUSE;
    if (hovering || stagePointer_ == pointer)
        stage_->pointerMove(x, y);
    layerMove(pointer, x, y);
}

void InputRouter::pointerUp(PointerId pointer, double x, double y) {
    if (stagePointer_ == pointer) {
        // Cleared before the stage is told, so a call back into the router from there finds no
        // driving pointer.
        stagePointer_.reset();
        stage_->pointerUp(x, y);
    }
    layerUp(pointer, x, y);
}

bool InputRouter::layerDown(PointerId pointer, double x, double y) {
    // A layer destroyed during its touch counts as expired, which frees the slot for a new touch.
    if (!touchLayer_.expired())
        return false;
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

void InputRouter::layerMove(PointerId pointer, double x, double y) {
    if (pointer != touchPointer_)
        return;
    if (auto layer = touchLayer_.lock())
        layer->pointerMove(x, y);
}

void InputRouter::layerUp(PointerId pointer, double x, double y) {
    if (pointer != touchPointer_)
        return;
    if (auto layer = touchLayer_.lock())
        layer->pointerUp(x, y);
    // touchPointer_ keeps its old value; the empty touchLayer_ alone marks that no touch is held.
    touchLayer_.reset();
}

} // namespace rt
