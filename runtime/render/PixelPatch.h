#pragma once

#include "runtime/render/Pixel.h"
#include "runtime/render/Rasterizer.h"

#include <cstdint>
#include <vector>

namespace rt::render {

/// The pixels one drawing puts on a canvas, with its coverage and alpha already applied, kept
/// to be composited again without sampling or rasterising: each pixel `p` lands as
/// `blendOver(dst, p)`, exactly what the drawing itself would have left. Transparent pixels are
/// not kept; opaque runs are copied.
class PixelPatch final {
public:
    struct Run {
        int y;
        int x0;
        int count;
        bool opaque;
        std::uint32_t offset; ///< into `pixels()`
    };

    void clear();
    /// Adds a stretch of row `y` from column `x0`, split into runs at transparent pixels and
    /// at changes between opaque and translucent ones.
    void append(int y, int x0, int count, const Pixel* pixels);

    const std::vector<Run>& runs() const { return runs_; }
    const Pixel* pixels() const { return pixels_.data(); }
    std::size_t byteSize() const { return runs_.size() * sizeof(Run) + pixels_.size() * sizeof(Pixel); }
    /// The pixels the runs touch.
    const PixelRect& bounds() const { return bounds_; }

private:
    std::vector<Run> runs_;
    std::vector<Pixel> pixels_;
    PixelRect bounds_;
};

} // namespace rt::render
