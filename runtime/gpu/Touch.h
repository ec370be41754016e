#pragma once

#include "runtime/Point.h"
#include "runtime/gpu/TouchPhase.h"

#include <memory>

namespace rt::gpu {

class GpuDisplayObject;

/// One finger (or the mouse button) on the GPU layer: where it is in GPU stage units, where it
/// was at the last report, its phase and the object it first landed on. Every report of one
/// touch goes to that object, even when the finger has moved off it since.
///
/// A plain value: the target is held weakly, so a touch never keeps an object alive.
class Touch final {
public:
    Touch(int id, TouchPhase phase, const Point& global, const Point& previousGlobal,
          std::weak_ptr<GpuDisplayObject> target)
        : id_(id), phase_(phase), global_(global), previous_(previousGlobal), target_(std::move(target)) {}

    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    double globalX() const { return global_.x; }
    double globalY() const { return global_.y; }
    double previousGlobalX() const { return previous_.x; }
    double previousGlobalY() const { return previous_.y; }
    /// The object the touch began on; null once it is gone.
    std::shared_ptr<GpuDisplayObject> target() const { return target_.lock(); }

    /// The position in `space`'s coordinates (null: GPU stage units).
    Point getLocation(const GpuDisplayObject* space) const;
    Point getPreviousLocation(const GpuDisplayObject* space) const;
    /// The movement since the last report, in `space`'s coordinates.
    Point getMovement(const GpuDisplayObject* space) const;
    /// Whether the touch's target is `object` or lies inside it.
    bool isTouching(const GpuDisplayObject* object) const;

private:
    int id_;
    TouchPhase phase_;
    Point global_;
    Point previous_;
    std::weak_ptr<GpuDisplayObject> target_;
};

} // namespace rt::gpu
