#pragma once

#include "runtime/Graphics.h"
#include "runtime/render/GradientPaint.h"
#include "runtime/render/Polyline.h"
#include "runtime/render/Rasterizer.h"

#include <cstdint>
#include <vector>

namespace rt::render {

/// The recorded drawing of a Graphics, flattened once into layers in local coordinates, ready
/// to be transformed and filled on any frame.
///
/// Layer order follows the display list: each fill region, then the strokes drawn while it was
/// open, in recording order; strokes drawn with no fill active come before the next region.
struct ShapeGeometry {
    struct Layer {
        enum class Kind {
            Fill,     ///< `contours` filled even-odd with `color` / `gradient`
            Outline,  ///< a stroke already outlined in local space; fill non-zero
            Hairline, ///< polylines stroked one device pixel wide, whatever the scale
        };
        Kind kind = Kind::Fill;
        std::uint32_t color = 0; ///< 0xRRGGBB
        double alpha = 1;
        bool gradient = false;
        bool radial = false;
        std::vector<GradientPaint::Stop> stops;
        Matrix gradientMatrix; ///< gradient box to local space
        std::vector<Polyline> contours;
    };

    /// Flattens curves within `tolerance` local units.
    static ShapeGeometry build(const Graphics& graphics, double tolerance);

    /// A fingerprint of the recorded commands: equal drawings give equal keys, so identical
    /// shapes share one flattening.
    static std::uint64_t fingerprint(const Graphics& graphics);

    std::vector<Layer> layers;
    std::size_t pointCount = 0;
};

} // namespace rt::render
