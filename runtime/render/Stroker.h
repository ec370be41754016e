#pragma once

#include "runtime/render/Polyline.h"

#include <vector>

namespace rt::render {

/// Outlines polylines as the display list strokes them: a pen of the given width with round
/// joins and round caps.
///
/// The outline is a union of pieces (one quad per segment, a wedge or triangle per join, a disc
/// per cap), all wound the same way, so it must be filled with the non-zero rule. Pieces are
/// cheap to make and stay correct on paths that cross themselves or turn sharply, where offset
/// curves need clipping.
class Stroker final {
public:
    /// `tolerance`: largest allowed distance between the true round parts and their chords.
    explicit Stroker(double tolerance = 0.2);

    /// Appends the outline of `line` drawn `width` wide to `out` as closed contours.
    void stroke(const Polyline& line, double width, std::vector<Polyline>& out) const;

private:
    void disc(Vec2 c, double r, std::vector<Polyline>& out) const;
    void join(Vec2 p, Vec2 d1, Vec2 d2, double r, std::vector<Polyline>& out) const;

    double tolerance_;
};

} // namespace rt::render
