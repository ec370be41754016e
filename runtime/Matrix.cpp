/*
 * Boxes transformed rectangles, inverts and rotates matrices, and builds gradient boxes. rotate()
 * and translate() append to the matrix, so the order of the calls is the order in which points are
 * transformed.
 */
#include "runtime/Matrix.h"

#include <algorithm>
#include <cmath>

namespace rt {

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point corners[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                              transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // A quarter turn of a 10 x 20 box at the origin puts x in -20 .. 0 and y in 0 .. 10.
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Matrix Matrix::inverted() const {
    const double det = determinant();
    if (det == 0.0 || !std::isfinite(det))
        return {0, 0, 0, 0, -tx, -ty};
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    // The translation is undone through the inverted linear part: scale 2 with tx 10 gives ia 0.5
    // and a new tx of -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    concat({cs, sn, -sn, cs, 0, 0});
}

Matrix Matrix::createGradientBox(double width, double height, double rotation, double tx, double ty) {
    // The runtime's gradient square spans -819.2 .. 819.2 (1638.4 units) around its centre.
    constexpr double unit = 1638.4;
    Matrix m{width / unit, 0, 0, height / unit, 0, 0};
    m.rotate(rotation);
    // Places the centre: width 100 and tx 20 put it at x = 70, whatever the rotation.
    m.translate(tx + width / 2, ty + height / 2);
    return m;
}

} // namespace rt
