/*
 * Builds a stroke from simple overlapping polygons instead of computing one offset curve. The path
 * is first cleaned of unusable points, then each segment gives a quad, each corner a join, and an
 * open path a disc at both ends. All pieces pass through one function that fixes their winding,
 * which the non-zero fill relies on.
 */
#include "runtime/render/Stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::render {

namespace {

// Shoelace formula: the sign tells the winding. The square (0,0), (1,0), (1,1), (0,1) gives +1,
// and the same points in reverse give -1.
double signedArea(const std::vector<Vec2>& pts) {
    double a = 0;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a / 2;
}

/// Every piece is wound the same way so that the non-zero rule unites them.
void emit(std::vector<Vec2> pts, std::vector<Polyline>& out) {
    if (signedArea(pts) < 0)
        std::reverse(pts.begin(), pts.end());
    out.push_back({std::move(pts), true});
}

Vec2 add(Vec2 a, Vec2 b, double k) {
    return {static_cast<float>(a.x + b.x * k), static_cast<float>(a.y + b.y * k)};
}

// A chord spanning an angle s strays r * (1 - cos(s / 2)) from its arc; solving that for the
// tolerance gives the step. Radius 10 with tolerance 0.2 gives about 0.4 radians, so 16 steps for
// a full circle. A radius within the tolerance would leave the useful range of acos, so it takes
// quarter turns instead.
int arcSteps(double r, double radians, double tolerance) {
    if (!(r > tolerance))
        return std::max(2, static_cast<int>(std::ceil(radians / (std::numbers::pi / 2))));
    const double step = 2 * std::acos(1 - tolerance / r);
    return static_cast<int>(std::clamp(std::ceil(radians / step), 2.0, 128.0));
}

} // namespace

Stroker::Stroker(double tolerance) : tolerance_(std::max(1e-4, tolerance)) {}

void Stroker::disc(Vec2 c, double r, std::vector<Polyline>& out) const {
    const int n = std::max(4, arcSteps(r, 2 * std::numbers::pi, tolerance_));
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        pts.push_back(add(c, {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))}, r));
    }
    emit(std::move(pts), out);
}

void Stroker::join(Vec2 p, Vec2 d1, Vec2 d2, double r, std::vector<Polyline>& out) const {
    const double cross = static_cast<double>(d1.x) * d2.y - static_cast<double>(d1.y) * d2.x;
    const double dot = static_cast<double>(d1.x) * d2.x + static_cast<double>(d1.y) * d2.y;
    const double turn = std::atan2(std::abs(cross), dot); // 0 .. pi
    // The gap between two segment ends on the outer side is closed by a wedge; when the round
    // part would sit within the tolerance of its chord, a triangle does.
    if (turn < 1e-6)
        return;
    // The outer side lies opposite to the turn. Going along (1,0) and then (0,1) makes cross 1 and
    // side -1, so the wedge runs from p + (0,-r) to p + (r,0). An exact reversal has cross 0 and
    // gets a half disc beyond the tip.
    const double side = cross > 0 ? -1.0 : 1.0;
    const Vec2 n1{-d1.y, d1.x}, n2{-d2.y, d2.x};
    const Vec2 o1 = add(p, n1, r * side), o2 = add(p, n2, r * side);
    // This is the arc's greatest distance from its chord. A right-angle corner with radius 0.5
    // gives 0.146, within a tolerance of 0.2, so a triangle is enough.
    if (r * (1 - std::cos(turn / 2)) <= tolerance_) {
        emit({p, o1, o2}, out);
        return;
    }
    const int steps = arcSteps(r, turn, tolerance_);
    const double a1 = std::atan2(static_cast<double>(o1.y) - p.y, static_cast<double>(o1.x) - p.x);
    // The outer arc turns the same way as the path.
    const double sweep = cross > 0 ? turn : -turn;
    std::vector<Vec2> pts{p};
    for (int i = 0; i <= steps; ++i) {
        const double a = a1 + sweep * i / steps;
        pts.push_back(add(p, {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))}, r));
    }
    emit(std::move(pts), out);
}

void Stroker::stroke(const Polyline& line, double width, std::vector<Polyline>& out) const {
    if (!(width > 0) || !std::isfinite(width))
        return;
    const double r = width / 2;
    // Repeated points make zero-length segments with no direction.
    std::vector<Vec2> pts;
    pts.reserve(line.points.size());
    for (const Vec2& p : line.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        if (pts.empty() || std::abs(p.x - pts.back().x) > 1e-6f || std::abs(p.y - pts.back().y) > 1e-6f)
            pts.push_back(p);
    }
    const bool closed = line.closed && pts.size() > 2;
    // A closed path may repeat its first point at the end; keeping both would make a closing
    // segment of no length, and the division by len below would fail.
    if (closed && std::abs(pts.front().x - pts.back().x) <= 1e-6f &&
        std::abs(pts.front().y - pts.back().y) <= 1e-6f)
        pts.pop_back();
    if (pts.size() < 2)
        return;
    const std::size_t segments = closed ? pts.size() : pts.size() - 1;
    std::vector<Vec2> dirs(segments);
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        const double len = std::hypot(dx, dy);
        dirs[i] = {static_cast<float>(dx / len), static_cast<float>(dy / len)};
        const Vec2 n{-dirs[i].y, dirs[i].x};
        emit({add(a, n, r), add(b, n, r), add(b, n, -r), add(a, n, -r)}, out);
    }
    // A closed path also has a corner at point 0, between its last and first segments, which the
    // modulo finds. An open path of three points has two segments and a single join, at point 1.
    for (std::size_t i = closed ? 0 : 1; i < segments; ++i) {
        const std::size_t prev = (i + segments - 1) % segments;
        join(pts[i], dirs[prev], dirs[i], r, out);
    }
    if (!closed) {
        disc(pts.front(), r, out);
        disc(pts.back(), r, out);
    }
}

} // namespace rt::render
