/*
 * Reports the rectangle of its shared pixels as its bounds, or none without data.
 */
#include "runtime/Bitmap.h"

namespace rt {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : data_(std::move(data)), smoothing_(smoothing) {}

std::optional<Rectangle> Bitmap::contentBounds() const {
    if (!data_)
        return std::nullopt;
    return data_->rect();
}

} // namespace rt
