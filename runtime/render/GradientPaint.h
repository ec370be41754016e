#pragma once

#include "runtime/Matrix.h"
#include "runtime/render/Paint.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rt::render {

/// Linear or radial gradient laid out in the gradient box of the display list: the square
/// -819.2 .. 819.2 mapped to the device by `boxToDevice` (the fill's matrix followed by the
/// shape's transform). Linear runs left to right across the box, radial from its centre to the
/// inscribed circle; beyond the ends the end colours continue.
class GradientPaint final : public Paint {
public:
    struct Stop {
        std::uint32_t rgb; ///< 0xRRGGBB
        double alpha;      ///< 0..1
        double ratio;      ///< 0..255, ascending
    };

    /// `alpha` multiplies every stop. No stops paints nothing.
    GradientPaint(bool radial, const std::vector<Stop>& stops, const Matrix& boxToDevice, double alpha);

    void shade(int y, int x0, int count, Pixel* out) const override;
    bool opaque() const override { return opaque_; }

private:
    bool radial_;
    bool opaque_ = false;
    bool singular_;
    Matrix deviceToBox_;
    std::array<Pixel, 256> ramp_{};
};

} // namespace rt::render
