#pragma once

#include "runtime/gpu/GpuDisplayObject.h"

#include <cstdint>

namespace rt::gpu {

/// A rectangle of one colour from the local origin, `quadWidth` x `quadHeight` units. Touched
/// anywhere inside, whatever its alpha: a transparent quad makes a touch cover.
class GpuQuad final : public GpuDisplayObject {
public:
    /// `color` is 0xRRGGBB.
    GpuQuad(double width, double height, std::uint32_t color = 0xFFFFFF);

    double quadWidth() const { return width_; }
    double quadHeight() const { return height_; }
    void setSize(double width, double height);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFFu; }

protected:
    std::optional<Rectangle> contentBounds() const override;

private:
    double width_;
    double height_;
    std::uint32_t color_;
};

} // namespace rt::gpu
