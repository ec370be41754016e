#pragma once

#include "runtime/render/Rasterizer.h"

#include <vector>

namespace rt::render {

/// A flattened path: straight segments between points; closed ones join the last point to the
/// first.
struct Polyline {
    std::vector<Vec2> points;
    bool closed = false;
};

} // namespace rt::render
