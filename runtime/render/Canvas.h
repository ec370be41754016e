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
class PixelPatch;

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

    // Direct access settles a deferred clear first.
    Pixel* row(int y) {
        settle();
        return pixels_.data() + static_cast<long>(y) * width_;
    }
    const Pixel* row(int y) const {
        settle();
        return pixels_.data() + static_cast<long>(y) * width_;
    }
    Pixel* data() {
        settle();
        return pixels_.data();
    }
    const Pixel* data() const {
        settle();
        return pixels_.data();
    }
    ImageView view() const {
        settle();
        return {pixels_.data(), width_, height_, width_};
    }

    /// Limits drawing to a rectangle (cut to the canvas). Default: the whole canvas.
    void setClip(const PixelRect& clip);
    const PixelRect& clip() const { return clip_; }

    /// Sets every pixel in the clip (no blending).
    void clear(Pixel color = 0);
    /// The same as `clear`, but each row is cleared only when something first draws on it (or
    /// the pixels are read): a row that an opaque drawing covers from edge to edge of the
    /// cleared area is never cleared at all, as under the opaque backdrop of a frame.
    void deferClear(Pixel color);
    /// Clears the rows a deferred clear still owes.
    void settle() const;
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
    /// Records what `drawImage` with the same arguments would put on this canvas (its size
    /// and clip), without drawing it.
    void recordImage(const ImageView& image, const Matrix& imageToDevice, const ImagePaint::Options& options,
                     PixelPatch& out);
    /// Composites a recording made for this canvas's size and clip; a recording that reaches
    /// outside the clip draws nothing.
    void drawPatch(const PixelPatch& patch);
    /// Blends the colour 0xRRGGBB at `alpha` (0..1) under an 8-bit coverage mask (0..255, rows
    /// of `maskWidth` bytes) laid upright on whole pixels with its top-left at (x, y): text
    /// runs in their colour.
    void fillMask(const std::uint8_t* mask, int maskWidth, int maskHeight, int x, int y, std::uint32_t rgb,
                  double alpha);
    /// Multiplies the pixels of `area` by a colour matrix, which works on straight colour.
    void applyColorMatrix(const ColorMatrixFilter& filter, const PixelRect& area);
    /// Multiplies every pixel of `area` by the alpha of the mask's pixel at the same place.
    /// The mask is laid over this canvas with its top-left at (x, y); outside it nothing shows.
    void maskWith(const ImageView& mask, int x, int y, const PixelRect& area);

private:
    class PaintSink;
    class PatchRecorder;

    /// The row about to be drawn on from column x0 to x1: cleared first when a deferred clear
    /// still owes it, unless `opaqueCover` says the drawing replaces the whole cleared width.
    Pixel* rowForDrawing(int y, int x0, int x1, bool opaqueCover) {
        if (pendingRows_ != 0 && pending_[static_cast<std::size_t>(y)])
            settleRow(y, x0 <= pendingArea_.left && x1 >= pendingArea_.right && opaqueCover);
        return pixels_.data() + static_cast<long>(y) * width_;
    }
    void settleRow(int y, bool covered) const;
    void outline(const Matrix& imageToDevice, int width, int height);

    int width_ = 0;
    int height_ = 0;
    // Mutable for the deferred clear: the pixels already read as cleared before they are.
    mutable std::vector<Pixel> pixels_;
    PixelRect clip_;
    Rasterizer scratch_; // reused for the outlines of transformed images
    // A deferred clear: the rows of `pendingArea_` not yet cleared to `pendingColor_`.
    mutable std::vector<std::uint8_t> pending_;
    mutable int pendingRows_ = 0;
    PixelRect pendingArea_;
    Pixel pendingColor_ = 0;
};

} // namespace rt::render
