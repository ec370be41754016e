#pragma once

#include "runtime/Point.h"

#include <algorithm>

namespace rt {

/// An axis-aligned rectangle: top-left corner plus size. Plain value type.
///
/// A rectangle with no area (width or height <= 0) is "empty"; `unite` ignores empty operands so
/// bounds can be accumulated from a default-constructed rectangle.
struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    constexpr Rectangle() = default;
    constexpr Rectangle(double rx, double ry, double w, double h) : x(rx), y(ry), width(w), height(h) {}

    constexpr double left() const { return x; }
    constexpr double top() const { return y; }
    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr bool isEmpty() const { return width <= 0.0 || height <= 0.0; }

    /// Edges count as inside, so a point on the border of a hit area hits.
    constexpr bool contains(double px, double py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    constexpr bool contains(const Point& p) const { return contains(p.x, p.y); }

    constexpr bool intersects(const Rectangle& o) const {
        return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() &&
               y < o.bottom();
    }

    /// Smallest rectangle holding both; an empty operand contributes nothing.
    constexpr Rectangle unite(const Rectangle& o) const {
        if (o.isEmpty())
            return *this;
        if (isEmpty())
            return o;
        return enclose(o);
    }

    /// Smallest rectangle holding both, empty ones included: content of no area still reaches
    /// its place (display bounds gather their children this way).
    constexpr Rectangle enclose(const Rectangle& o) const {
        const double l = std::min(x, o.x);
        const double t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }

    constexpr bool operator==(const Rectangle&) const = default;
};

} // namespace rt
