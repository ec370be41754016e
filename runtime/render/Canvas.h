#pragma once

#include "runtime/ColorMatrixFilter.h"
#include "runtime/Matrix.h"
#include "runtime/render/ImagePaint.h"
#include "runtime/render/ImageView.h"
#include "runtime/render/Pixel.h"
#include "runtime/render/Rasterizer.h"

#include <cstdint>
#include <vector>

namespace rt::render {

class CoverageMask;
class Paint;

/// A premultiplied RGBA8 drawing surface owned by value: the window's frame, a screenshot, an
/// offscreen layer for filters and masks, a bitmap being drawn into.
///
/// Coordinates are device pixels from the top-left corner. Every operation is clipped to the
/// canvas and to `clip()`.
class Canvas final {
public:
    Canvas() = default;
    Canvas(int width, int height);

    /// Changes the size; the contents become transparent.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    PixelRect rect() const { return {0, 0, width_, height_}; }

    Pixel* row(int y) { return pixels_.data() + static_cast<long>(y) * width_; }
    const Pixel* row(int y) const { return pixels_.data() + static_cast<long>(y) * width_; }
    Pixel* data() { return pixels_.data(); }
    const Pixel* data() const { return pixels_.data(); }
    ImageView view() const { return {pixels_.data(), width_, height_, width_}; }

    /// Limits drawing to a rectangle (cut to the canvas). Default: the whole canvas.
    void setClip(const PixelRect& clip);
    const PixelRect& clip() const { return clip_; }

    /// Sets every pixel in the clip (no blending).
    void clear(Pixel color = 0);
    /// The pixel as straight 0xAARRGGBB; 0 outside the canvas.
    std::uint32_t argb(int x, int y) const;

    /// Blends `paint` over the canvas under the coverage of the rasteriser's contours.
    void fill(Rasterizer& rasterizer, FillRule rule, const Paint& paint);
    /// Blends `paint` under coverage recorded earlier (for this canvas size and clip).
    void fill(const CoverageMask& coverage, const Paint& paint);
    /// Blends another surface over this one with its top-left at (x, y), weighted by alpha
    /// (0..1).
    void drawImage(const ImageView& image, int x, int y, double alpha = 1.0);
    /// Blends an image placed by `imageToDevice` (image pixels to device pixels) with
    /// anti-aliased edges: bitmaps, text lines, the textures of the GPU layer.
    void drawImage(const ImageView& image, const Matrix& imageToDevice, const ImagePaint::Options& options);
    /// Multiplies the pixels of `area` by a colour matrix, which works on straight colour.
    void applyColorMatrix(const ColorMatrixFilter& filter, const PixelRect& area);
    /// Multiplies every pixel of `area` by the alpha of the mask's pixel at the same place.
    /// The mask is laid over this canvas with its top-left at (x, y); outside it nothing shows.
    void maskWith(const ImageView& mask, int x, int y, const PixelRect& area);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
    PixelRect clip_;
    Rasterizer scratch_; // reused for the outlines of transformed images
};

} // namespace rt::render
