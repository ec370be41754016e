#pragma once

#include "runtime/render/Pixel.h"

namespace rt::render {

/// A read-only window on premultiplied pixels owned elsewhere (a Texture, a Canvas). Valid only
/// while the owner lives and keeps its size.
struct ImageView {
    const Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; ///< pixels per row

    bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    const Pixel* row(int y) const { return pixels + static_cast<long>(y) * stride; }
};

} // namespace rt::render
