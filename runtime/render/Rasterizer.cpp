/*
 * Turns closed contours into antialiased coverage, handed to a sink row by row from the top.
 * Contours are first collected as edges with their bounds; a sweep then lets each edge add signed
 * changes of coverage to a buffer of cells, and a running sum along each row gives the coverage. A
 * plain upright box skips the buffer. Edges stay until a reset, so several contours can be filled
 * together under one rule or swept again with another clip.
 */
#include "runtime/render/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace rt::render {

// Rectangles that do not meet give crossed or touching sides, so callers test for emptiness before
// using the size.
PixelRect PixelRect::intersect(const PixelRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
}

void Rasterizer::reset() {
    edges_.clear();
    hasBounds_ = false;
}

void Rasterizer::addContour(const Vec2* points, std::size_t count) {
    // Fewer than three points enclose no area. The index below wraps round, so the contour is
    // closed whether or not its caller repeats the first point.
    if (count < 3)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % count];
        // A non-finite point (a degenerate transform) would poison every row it spans.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
            continue;
        if (!hasBounds_) {
            minX_ = maxX_ = a.x;
            minY_ = maxY_ = a.y;
            hasBounds_ = true;
        }
        minX_ = std::min({minX_, a.x, b.x});
        maxX_ = std::max({maxX_, a.x, b.x});
        minY_ = std::min({minY_, a.y, b.y});
        maxY_ = std::max({maxY_, a.y, b.y});
        // A horizontal edge changes no coverage, but its ends still count towards the bounds.
        if (a.y != b.y)
            edges_.push_back({a.x, a.y, b.x, b.y});
    }
}

PixelRect Rasterizer::bounds() const {
    if (edges_.empty())
        return {};
    static constexpr float kLimit = 1 << 24;
    // The clamp comes before the cast because converting a float outside the range of int is
    // undefined.
    auto f = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -kLimit, kLimit))); };
    // Right and bottom are exclusive: a largest x of 5.3 gives 6, and so does exactly 5.
    return {f(minX_), f(minY_), f(maxX_) + 1, f(maxY_) + 1};
}

// Adds one edge to the buffer, in coordinates relative to the swept area and with x already within
// its width. In each row the edge's cells add up to its height there, signed by direction, so the
// running sum carries that cover on to everything at its right.
void Rasterizer::accumulate(float x0, float y0, float x1, float y1) {
    if (y0 == y1)
        return;
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const float h = static_cast<float>(height_);
    if (y1 <= 0 || y0 >= h)
        return;
    const float w = static_cast<float>(width_);
    const float dxdy = (x1 - x0) / (y1 - y0);
    float x = x0;
    if (y0 < 0) {
        // Moves x to where the edge enters row 0: from (2, -2) with slope 0.5 it becomes 3.
        x -= y0 * dxdy;
        y0 = 0;
    }
    y1 = std::min(y1, h);
    const int yStart = static_cast<int>(std::floor(y0));
    const int yEnd = static_cast<int>(std::ceil(y1));
    for (int y = yStart; y < yEnd; ++y) {
        float* row = area_.data() + static_cast<std::size_t>(y) * stride_;
        const float fy = static_cast<float>(y);
        const float dy = std::min(fy + 1, y1) - std::max(fy, y0);
        // Rounding could push x slightly past a side, and the cell indices below depend on it
        // staying inside.
        const float xnext = std::clamp(x + dxdy * dy, 0.0f, w);
        x = std::clamp(x, 0.0f, w);
        const float d = dy * dir;
        const float xa = std::min(x, xnext), xb = std::max(x, xnext);
        const float xaFloor = std::floor(xa);
        const int xai = static_cast<int>(xaFloor);
        const float xbCeil = std::ceil(xb);
        const int xbi = static_cast<int>(xbCeil);
        if (xbi <= xai + 1) {
            // Within one pixel column: split the cover by the mean x.
            const float xmf = 0.5f * (x + xnext) - xaFloor;
            // A downward vertical edge at x 3.25 through a full row adds 0.75 to cell 3 and 0.25
            // to cell 4, so the sum reads 0.75 at pixel 3 and 1 after it.
            row[xai] += d - d * xmf;
            row[xai + 1] += d * xmf;
            rowFirst_[y] = std::min(rowFirst_[y], xai);
            rowLast_[y] = std::max(rowLast_[y], xai + 1);
        } else {
            // The edge crosses several columns: the end cells get triangle areas, those between
            // get the slope's even share, and together they make d. From x 0 to 3 over a full row
            // the cells get 1/6, 1/3, 1/3 and 1/6, so the coverage reads 1/6, 1/2, 5/6 and then 1.
            const float s = 1 / (xb - xa);
            const float xaf = xa - xaFloor;
            const float a0 = 0.5f * s * (1 - xaf) * (1 - xaf);
            const float xbf = xb - xbCeil + 1;
            const float am = 0.5f * s * xbf * xbf;
            row[xai] += d * a0;
            if (xbi == xai + 2) {
                row[xai + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - xaf);
                row[xai + 1] += d * (a1 - a0);
                for (int xi = xai + 2; xi < xbi - 1; ++xi)
                    row[xi] += d * s;
                const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
                row[xbi - 1] += d * (1 - a2 - am);
            }
            row[xbi] += d * am;
            rowFirst_[y] = std::min(rowFirst_[y], xai);
            rowLast_[y] = std::max(rowLast_[y], xbi);
        }
        x = xnext;
    }
}

void Rasterizer::accumulateClipped(const Edge& e) {
    float x0 = e.x0 - static_cast<float>(left_), y0 = e.y0 - static_cast<float>(top_);
    float x1 = e.x1 - static_cast<float>(left_), y1 = e.y1 - static_cast<float>(top_);
    const float w = static_cast<float>(width_);
    // Parts beyond the left or right side become vertical edges on that side: they still
    // cover (or uncover) everything to their right, and nothing further.
    float cuts[2];
    int n = 0;
    for (const float side : {0.0f, w})
        if ((x0 - side) * (x1 - side) < 0)
            cuts[n++] = (side - x0) / (x1 - x0);
    // The left side is tested first, but an edge running leftwards meets the right side first.
    if (n == 2 && cuts[0] > cuts[1])
        std::swap(cuts[0], cuts[1]);
    float px = x0, py = y0;
    for (int i = 0; i < n; ++i) {
        const float qx = x0 + (x1 - x0) * cuts[i], qy = y0 + (y1 - y0) * cuts[i];
        // With a width of 10, an edge from (-2, 0) to (2, 4) is cut at its middle: first a
        // vertical piece at x 0 down to y 2, then the slanted rest.
        accumulate(std::clamp(px, 0.0f, w), py, std::clamp(qx, 0.0f, w), qy);
        px = qx;
        py = qy;
    }
    accumulate(std::clamp(px, 0.0f, w), py, std::clamp(x1, 0.0f, w), y1);
}

void Rasterizer::sweep(FillRule rule, const PixelRect& clip, SpanSink& sink) {
    const PixelRect area = clip.intersect(bounds());
    // The box shortcut returns true when it has dealt with the shape itself, even if nothing was
    // visible.
    if (area.empty() || edges_.empty() || sweepRectangle(clip, sink))
        return;
    // The origin and size must be set before any edge is accumulated, since that step reads them.
    left_ = area.left;
    top_ = area.top;
    width_ = area.right - area.left;
    height_ = area.bottom - area.top;
    // An edge lying on the right side writes to cells width and width + 1, hence two spare
    // columns.
    stride_ = width_ + 2;
    area_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 0.0f);
    // These start values mark a row no edge has touched; the loop below skips it.
    rowFirst_.assign(static_cast<std::size_t>(height_), INT_MAX);
    rowLast_.assign(static_cast<std::size_t>(height_), -1);
    coverage_.resize(static_cast<std::size_t>(width_) + 1);
    for (const Edge& e : edges_)
        accumulateClipped(e);

    // Inside a shape most cells hold nothing and the coverage carries on: such stretches go
    // out as spans, the rest as per-pixel rows.
    constexpr int kMinSpan = 4;
    for (int y = 0; y < height_; ++y) {
        if (rowLast_[y] < 0)
            continue;
        const int first = rowFirst_[y];
        const int last = std::min(rowLast_[y], width_ - 1);
        const float* row = area_.data() + static_cast<std::size_t>(y) * stride_;
        const int dy = top_ + y;
        float sum = 0;
        float c = 0;
        int pending = first; // first column not yet sent
        // Sends the pending columns up to `end`, without zeros at either end. The sink gets a
        // pointer into a buffer that later rows overwrite, so it must use the values before
        // returning.
        auto flushRow = [&](int end) {
            int b = pending;
            while (b < end && coverage_[b - first] == 0)
                ++b;
            int e = end;
            while (e > b && coverage_[e - 1 - first] == 0)
                --e;
            if (b < e)
                sink.row(dy, left_ + b, e - b, coverage_.data() + (b - first));
        };
        int x = first;
        while (x <= last) {
            if (row[x] == 0) {
                int run = x;
                while (run <= last && row[run] == 0)
                    ++run;
                // A long run first sends what is pending, to keep columns in order, then goes out
                // as one span, or not at all when the coverage is zero. A shorter run is written
                // into the buffer and joins its neighbours.
                if (run - x >= kMinSpan) {
                    flushRow(x);
                    if (c > 0)
                        sink.span(dy, left_ + x, run - x, c);
                    pending = run;
                } else {
                    std::fill(coverage_.begin() + (x - first), coverage_.begin() + (run - first), c);
                }
                x = run;
                continue;
            }
            sum += row[x];
            // The raw sum is kept apart, since folding it would lose the winding for later cells.
            // A sum of 1.5 becomes 1 under the non-zero rule and 0.5 under even-odd; 2 becomes 1
            // or 0. Taking the absolute value makes the contour's direction irrelevant.
            c = std::abs(sum);
            if (c > 1)
                c = rule == FillRule::EvenOdd ? std::abs(std::remainder(c, 2.0f)) : 1.0f;
            // Rounding leaves crumbs where edges cancel; below half a level of 255 is nothing.
            if (c < 0.002f)
                c = 0;
            coverage_[x - first] = c;
            ++x;
        }
        flushRow(last + 1);
    }
}

// Returns false, with nothing sent, when the edges are not a simple upright box, so the general
// sweep can take over.
bool Rasterizer::sweepRectangle(const PixelRect& clip, SpanSink& sink) const {
    if (edges_.size() != 2 || edges_[0].x0 != edges_[0].x1 || edges_[1].x0 != edges_[1].x1)
        return false;
    const Edge& a = edges_[0];
    const Edge& b = edges_[1];
    // Two vertical edges spanning the same rows in opposite directions close an upright box
    // (its horizontal edges add nothing).
    const bool sameRows =
        std::min(a.y0, a.y1) == std::min(b.y0, b.y1) && std::max(a.y0, a.y1) == std::max(b.y0, b.y1);
    // Edges running the same way would add up their winding instead of closing a box.
    if (!sameRows || (a.y0 < a.y1) == (b.y0 < b.y1) || a.x0 == b.x0)
        return false;
    const float l = std::min(a.x0, b.x0), r = std::max(a.x0, b.x0);
    const float t = std::min(a.y0, a.y1), bt = std::max(a.y0, a.y1);
    const PixelRect area = clip.intersect(bounds());
    if (area.empty())
        return true;
    const int li = static_cast<int>(std::floor(l)), ri = static_cast<int>(std::floor(r));
    for (int y = area.top; y < area.bottom; ++y) {
        const float fy = static_cast<float>(y);
        // The share of the row the box covers: from y 1.25 to 3, row 1 gets 0.75 and row 2 gets 1.
        // Row 3 is inside the rounded-up bounds but gets 0 and is skipped.
        const float h = std::min(fy + 1, bt) - std::max(fy, t);
        if (h <= 0)
            continue;
        // Both sides fall within one pixel column, so its coverage is the height times the width.
        if (li == ri) {
            if (li >= area.left && li < area.right) {
                const float c = h * (r - l);
                sink.row(y, li, 1, &c);
            }
            continue;
        }
        if (li >= area.left) {
            const float c = h * (static_cast<float>(li + 1) - l);
            sink.row(y, li, 1, &c);
        }
        const int from = std::max(li + 1, area.left), to = std::min(ri, area.right);
        if (from < to)
            sink.span(y, from, to - from, h);
        // A box from x 1.5 to 4 gives column 1 half cover and columns 2 and 3 a full span; nothing
        // is left for column 4, so no row is sent there.
        const float cr = h * (r - static_cast<float>(ri));
        if (ri < area.right && cr > 0)
            sink.row(y, ri, 1, &cr);
    }
    return true;
}

} // namespace rt::render
