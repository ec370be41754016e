#pragma once

#include "runtime/render/Pixel.h"

#include <optional>

namespace rt::render {

/// What a fill puts under its coverage: one premultiplied colour per device pixel.
///
/// A paint is a short-lived description built for one fill; it refers to (does not own) any
/// image it samples, which must outlive the fill.
class Paint {
public:
    virtual ~Paint() = default;

    /// Writes the source colours of `count` pixels of row `y`, starting at column `x0`.
    virtual void shade(int y, int x0, int count, Pixel* out) const = 0;
    /// The colour when it is the same everywhere, so fills can skip shading.
    virtual std::optional<Pixel> uniform() const { return std::nullopt; }
    /// True when every pixel it shades is opaque, so fully covered pixels can be shaded
    /// straight into the canvas.
    virtual bool opaque() const { return false; }
};

} // namespace rt::render
