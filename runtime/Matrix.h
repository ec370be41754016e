#pragma once

#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {

/// A 2D affine transform, laid out as on the phone runtime:
///
///     x' = a * x + c * y + tx
///     y' = b * x + d * y + ty
///
/// Plain value type; the default is the identity.
struct Matrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    constexpr Matrix() = default;
    constexpr Matrix(double ma, double mb, double mc, double md, double mtx, double mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}

    constexpr Point transformPoint(const Point& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    /// Like transformPoint without the translation (for vectors and sizes).
    constexpr Point deltaTransformPoint(const Point& p) const {
        return {a * p.x + c * p.y, b * p.x + d * p.y};
    }
    /// Axis-aligned box around the four transformed corners; empty stays empty.
    Rectangle transformRect(const Rectangle& r) const;

    /// The transform that applies this one first, then `then`.
    constexpr Matrix concatenated(const Matrix& then) const {
        return {a * then.a + b * then.c,
                a * then.b + b * then.d,
                c * then.a + d * then.c,
                c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx,
                tx * then.b + ty * then.d + then.ty};
    }
    /// This = this followed by `then`.
    void concat(const Matrix& then) { *this = concatenated(then); }

    constexpr double determinant() const { return a * d - b * c; }
    /// The inverse; a singular matrix (zero scale) inverts to one that maps everything to the
    /// negated translation, so callers never divide by zero.
    Matrix inverted() const;
    void invert() { *this = inverted(); }

    void identity() { *this = Matrix{}; }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { concat({sx, 0, 0, sy, 0, 0}); }
    /// Appends a rotation by `radians` (positive turns clockwise on a y-down screen).
    void rotate(double radians);

    /// The box that gradient fills are laid out in: the unit gradient square (-819.2 .. 819.2)
    /// scaled to width x height, rotated, and moved so its top-left is at (tx, ty).
    static Matrix createGradientBox(double width, double height, double rotation = 0.0, double tx = 0.0,
                                    double ty = 0.0);

    constexpr bool operator==(const Matrix&) const = default;
};

} // namespace rt
