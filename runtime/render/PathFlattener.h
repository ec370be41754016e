#pragma once

#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#include "runtime/render/Polyline.h"

#include <vector>

namespace rt::render {

/// Turns path commands and primitive shapes into polylines whose straight segments stay within
/// `tolerance` of the true curve. Points are taken as given: callers flatten in whatever space
/// they want the tolerance to hold in (local space with a tolerance divided by the transform's
/// scale, so one flattening serves every frame).
class PathFlattener final {
public:
    /// Tolerances that are not positive numbers are taken as a millionth of a unit.
    explicit PathFlattener(double tolerance = 0.2);

    /// Starts a new open polyline.
    void moveTo(const Point& p);
    /// A segment from the current point; with no current point it starts at the origin, as
    /// drawing does on the display list.
    void lineTo(const Point& p);
    /// A quadratic curve from the current point.
    void quadTo(const Point& control, const Point& to);
    void cubicTo(const Point& c1, const Point& c2, const Point& to);
    /// Marks the current polyline closed and ends it.
    void close();

    /// Closed primitives, each its own polyline. A box with no width or no height adds nothing;
    /// a negative size extends the box the other way, as the display list draws it.
    void rect(const Rectangle& r);
    /// Corners rounded by ellipses of the given diameters (clamped to the box).
    void roundRect(const Rectangle& r, double ellipseWidth, double ellipseHeight);
    void ellipse(const Rectangle& box);
    void polygon(const std::vector<Point>& points);

    /// Hands over the polylines made so far and starts afresh (the tolerance stays).
    std::vector<Polyline> take();
    /// The polylines made so far.
    const std::vector<Polyline>& polylines() const { return lines_; }

private:
    void ensureOpen();
    void push(const Point& p);
    /// Segments for an arc of `radians` on radius `r` within the tolerance.
    int arcSegments(double r, double radians) const;
    void arc(double cx, double cy, double rx, double ry, double from, double sweep, bool first);

    double tolerance_;
    std::vector<Polyline> lines_;
    bool open_ = false;
    bool hasCurrent_ = false;
    Point current_;
};

} // namespace rt::render
