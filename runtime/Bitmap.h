#pragma once

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"

#include <memory>

namespace rt {

/// Shows a BitmapData at its natural size from the local origin. Several bitmaps may share one
/// BitmapData. Like a shape, it never takes presses itself; it is hit anywhere in its
/// rectangle.
class Bitmap final : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data) { data_ = std::move(data); }
    /// Whether scaled drawing filters the pixels (the renderer's choice of sampling).
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

protected:
    std::optional<Rectangle> contentBounds() const override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

} // namespace rt
