#pragma once

#include "runtime/render/Paint.h"

namespace rt::render {

/// One colour everywhere.
class SolidPaint final : public Paint {
public:
    explicit SolidPaint(Pixel premultiplied) : color_(premultiplied) {}
    /// From the display list's notation: 0xRRGGBB and an alpha in 0..1.
    static SolidPaint fromRgb(std::uint32_t rgb, double alpha);

    void shade(int y, int x0, int count, Pixel* out) const override;
    std::optional<Pixel> uniform() const override { return color_; }

private:
    Pixel color_;
};

} // namespace rt::render
