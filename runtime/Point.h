/*
 * Two doubles with small vector arithmetic, returned by value, so an expression such as (a - b) *
 * 0.5 leaves its operands unchanged.
 */
#pragma once

#include <cmath>

namespace rt {

/// A 2D position or offset in pixels. Plain value type.
struct Point {
    double x = 0.0;
    double y = 0.0;

    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}

    double length() const { return std::hypot(x, y); }
    static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double k) const { return {x * k, y * k}; }
    // Compares both coordinates exactly, with no tolerance: 0.1 + 0.2 does not equal 0.3.
    constexpr bool operator==(const Point&) const = default;
};

} // namespace rt
