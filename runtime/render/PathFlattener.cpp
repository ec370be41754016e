/*
 * Builds a list of float polylines from path commands and whole shapes. Path commands share a
 * current point and an open flag: a segment opens a polyline on demand and appends to the last one
 * in the list, so whatever pushes a polyline of its own first clears the flag. Curves and arcs
 * choose their segment count from the tolerance and are sampled at even parameter steps.
 */
#include "runtime/render/PathFlattener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::render {

namespace {

constexpr int kMaxCurveSegments = 256;

Vec2 toVec(const Point& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

/// Segment count for a curve whose chord error is `size / n^2`.
int segmentsFor(double size, double tolerance) {
    // Solving size / n^2 <= tolerance gives n = sqrt(size / tolerance): size 4 at tolerance 0.2
    // gives 4.47, so 5 segments. A straight or non-finite curve gets one, and the upper limit wins
    // over the tolerance.
    if (!std::isfinite(size) || size <= 0)
        return 1;
    const double n = std::ceil(std::sqrt(size / tolerance));
    return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxCurveSegments)));
}

// Moves the origin so that sizes are positive: x 10 with width -4 becomes x 6 with width 4.
Rectangle normalised(const Rectangle& r) {
    Rectangle n = r;
    if (n.width < 0) {
        n.x += n.width;
        n.width = -n.width;
    }
    if (n.height < 0) {
        n.y += n.height;
        n.height = -n.height;
    }
    return n;
}

bool drawable(const Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width != 0 && r.height != 0;
}

} // namespace

PathFlattener::PathFlattener(double tolerance)
    : tolerance_((std::isfinite(tolerance) && tolerance > 1e-6) ? tolerance : 1e-6) {}

// Adds no polyline yet, so several moves in a row leave no empty ones behind.
void PathFlattener::moveTo(const Point& p) {
    open_ = false;
    hasCurrent_ = true;
    current_ = p;
}

void PathFlattener::ensureOpen() {
    if (open_)
        return;
    if (!hasCurrent_) {
        hasCurrent_ = true;
        current_ = {};
    }
    lines_.push_back({{toVec(current_)}, false});
    open_ = true;
}

// Needs an open polyline. The current point keeps its double precision, so rounding to float does
// not carry over into the next curve.
void PathFlattener::push(const Point& p) {
    lines_.back().points.push_back(toVec(p));
    current_ = p;
}

void PathFlattener::lineTo(const Point& p) {
    ensureOpen();
    push(p);
}

void PathFlattener::quadTo(const Point& control, const Point& to) {
    ensureOpen();
    const Point p0 = current_;
    // The chord error is at most the second derivative times step^2 / 8. For a quadratic that
    // derivative is twice this vector, which leaves a quarter of its length.
    const double size = (p0 - control * 2 + to).length() / 4;
    const int n = segmentsFor(size, tolerance_);
    // Starts at 1 because the start point is already in the polyline; the last step has t = 1 and
    // lands on the end point.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        push(p0 * (u * u) + control * (2 * u * t) + to * (t * t));
    }
}

void PathFlattener::cubicTo(const Point& c1, const Point& c2, const Point& to) {
    ensureOpen();
    const Point p0 = current_;
    // A cubic's second derivative is at most 6 times the larger of these two vectors, and 6 / 8
    // gives 0.75.
    const double size = 0.75 * std::max((p0 - c1 * 2 + c2).length(), (c1 - c2 * 2 + to).length());
    const int n = segmentsFor(size, tolerance_);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        push(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + to * (t * t * t));
    }
}

void PathFlattener::close() {
    if (open_ && lines_.back().points.size() > 1) {
        lines_.back().closed = true;
        // Drawing goes on from the start of the closed outline, so a following line opens a new
        // polyline there.
        current_ = {lines_.back().points.front().x, lines_.back().points.front().y};
    }
    open_ = false;
}

void PathFlattener::rect(const Rectangle& box) {
    if (!drawable(box))
        return;
    const Rectangle r = normalised(box);
    // A path in progress ends here unclosed; later segments must not be appended to the box.
    open_ = false;
    const float l = static_cast<float>(r.x), t = static_cast<float>(r.y);
    const float rr = static_cast<float>(r.right()), b = static_cast<float>(r.bottom());
    lines_.push_back({{{l, t}, {rr, t}, {rr, b}, {l, b}}, true});
    hasCurrent_ = true;
    current_ = {r.x, r.y};
}

int PathFlattener::arcSegments(double r, double radians) const {
    // On such small radii the cosine below would be zero or negative, and could leave the domain
    // of acos, so quarter turns are used.
    if (!std::isfinite(r) || r <= tolerance_)
        return std::max(1, static_cast<int>(std::ceil(radians / (std::numbers::pi / 2))));
    // A chord over angle s strays r * (1 - cos(s / 2)) from the arc. Radius 10 at tolerance 0.2
    // allows steps of about 0.4 radians, so a full circle takes 16 segments.
    const double step = 2 * std::acos(1 - tolerance_ / r);
    return static_cast<int>(
        std::clamp(std::ceil(radians / step), 1.0, static_cast<double>(kMaxCurveSegments)));
}

void PathFlattener::arc(double cx, double cy, double rx, double ry, double from, double sweep, bool first) {
    // The larger radius sets the count, so the flatter axis gets at least as many segments as it
    // needs. The points go to the last polyline, which the caller must have pushed.
    const int n = arcSegments(std::max(rx, ry), std::abs(sweep));
    for (int i = first ? 0 : 1; i <= n; ++i) {
        const double a = from + sweep * i / n;
        lines_.back().points.push_back(toVec({cx + rx * std::cos(a), cy + ry * std::sin(a)}));
    }
}

void PathFlattener::roundRect(const Rectangle& box, double ellipseWidth, double ellipseHeight) {
    if (!drawable(box))
        return;
    const Rectangle r = normalised(box);
    // Each radius stops at half the box, where neighbouring corners meet. A zero or non-finite
    // diameter on either axis falls back to the plain box.
    const double rx = std::isfinite(ellipseWidth) ? std::clamp(ellipseWidth / 2, 0.0, r.width / 2) : 0.0;
    const double ry = std::isfinite(ellipseHeight) ? std::clamp(ellipseHeight / 2, 0.0, r.height / 2) : 0.0;
    if (rx <= 0 || ry <= 0) {
        rect(r);
        return;
    }
    open_ = false;
    lines_.push_back({{}, true});
    constexpr double q = std::numbers::pi / 2;
    // Clockwise on screen: top-right, bottom-right, bottom-left, top-left corners.
    arc(r.right() - rx, r.y + ry, rx, ry, -q, q, true);
    arc(r.right() - rx, r.bottom() - ry, rx, ry, 0, q, true);
    arc(r.x + rx, r.bottom() - ry, rx, ry, q, q, true);
    arc(r.x + rx, r.y + ry, rx, ry, 2 * q, q, true);
    hasCurrent_ = true;
    current_ = {r.x, r.y};
}

void PathFlattener::ellipse(const Rectangle& box) {
    if (!drawable(box))
        return;
    const Rectangle r = normalised(box);
    open_ = false;
    lines_.push_back({{}, true});
    const double rx = r.width / 2, ry = r.height / 2;
    arc(r.x + rx, r.y + ry, rx, ry, 0, 2 * std::numbers::pi, true);
    lines_.back().points.pop_back(); // the end repeats the start
    hasCurrent_ = true;
    current_ = {r.right(), r.y + ry};
}

void PathFlattener::polygon(const std::vector<Point>& points) {
    if (points.size() < 2)
        return;
    open_ = false;
    Polyline line{{}, true};
    line.points.reserve(points.size());
    for (const Point& p : points)
        line.points.push_back(toVec(p));
    lines_.push_back(std::move(line));
    hasCurrent_ = true;
    current_ = points.front();
}

std::vector<Polyline> PathFlattener::take() {
    std::vector<Polyline> out;
    // The swap leaves an empty list behind, and with the current point forgotten the next segment
    // starts from the origin.
    out.swap(lines_);
    open_ = false;
    hasCurrent_ = false;
    return out;
}

} // namespace rt::render
