#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::render {

/// A point in device pixels. Pixel (i, j) covers the square [i, i + 1) x [j, j + 1).
struct Vec2 {
    float x = 0;
    float y = 0;
};

/// Which regions of overlapping contours are inside. Vector art fills even-odd (a contour drawn
/// inside another in the same fill cuts a hole); strokes and joins are unions, so non-zero.
enum class FillRule { NonZero, EvenOdd };

/// A rectangle of whole device pixels, [left, right) x [top, bottom).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    PixelRect intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

/// Receives coverage, row by row from the top, left to right within a row.
class SpanSink {
public:
    virtual ~SpanSink() = default;
    /// A stretch of a row with per-pixel coverage: `coverage[i]` in [0, 1] belongs to x0 + i.
    virtual void row(int y, int x0, int count, const float* coverage) = 0;
    /// A stretch of a row under one coverage value (the inside of a shape), so that sinks can
    /// fill it without looking at every pixel.
    virtual void span(int y, int x0, int count, float coverage) = 0;
};

/// Polygon filler with exact-area anti-aliasing.
///
/// Every edge adds, to each pixel it passes, the signed area it sweeps to its right; a running
/// sum along each row then gives the signed winding coverage of every pixel. The cost is one
/// pass over the pixels each edge crosses plus one over the shape's bounding box, whatever the
/// number of overlapping contours. The non-zero rule clamps the magnitude to 1; the even-odd
/// rule folds it (a coverage of 2 is outside again), which is exact for whole pixels and close
/// on shared anti-aliased rims.
///
/// The rasteriser owns its edge list and accumulation buffer and reuses them from one fill to
/// the next, so a renderer keeps one and fills thousands of shapes a frame without allocating.
class Rasterizer final {
public:
    Rasterizer() = default;

    /// Forgets the edges of the previous fill.
    void reset();
    /// Adds a closed contour; the last point joins the first. Contours of fewer than three
    /// points add nothing, nor do edges with a non-finite end.
    void addContour(const Vec2* points, std::size_t count);
    void addContour(const std::vector<Vec2>& points) { addContour(points.data(), points.size()); }

    /// The pixels the added edges can touch (empty when there are none).
    PixelRect bounds() const;

    /// Sends the coverage of every row that the contours touch inside `clip`, top to bottom,
    /// to `sink`. Pixels without coverage are left out. The edges stay for another sweep.
    void sweep(FillRule rule, const PixelRect& clip, SpanSink& sink);

private:
    /// An upright rectangle (the most common fill: panels, backgrounds, upright images) is
    /// covered without accumulating. Returns false for any other outline.
    bool sweepRectangle(const PixelRect& clip, SpanSink& sink) const;
    struct Edge {
        float x0, y0, x1, y1;
    };

    /// Accumulates one edge, already cut to the sweep's columns, in sweep coordinates.
    void accumulate(float x0, float y0, float x1, float y1);
    /// Accumulates an edge in device coordinates, cutting it at the sweep's left and right.
    void accumulateClipped(const Edge& e);

    std::vector<Edge> edges_;
    std::vector<float> area_;             // (width + 2) per row of the sweep
    std::vector<int> rowFirst_, rowLast_; // touched columns per row
    std::vector<float> coverage_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    bool hasBounds_ = false;
    // The running sweep's area in device pixels.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, stride_ = 0;
};

} // namespace rt::render
