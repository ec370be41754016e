#pragma once

#include "runtime/Matrix.h"

namespace rt {
class BitmapData;
class DisplayObject;
} // namespace rt

namespace rt::render {

/// Draws display objects into bitmap data, as the phone runtime's bitmap draw does: the share
/// picture made from a clip, a texture made from a library clip. Uses one process-wide
/// renderer on the shared font library, kept for the whole run.
class BitmapDrawer final {
public:
    BitmapDrawer() = delete;

    /// Draws `source` and its children over the bitmap's pixels (nothing is cleared first),
    /// placed by `matrix` instead of the source's own transform. The bitmap's version changes.
    static void draw(BitmapData& target, const DisplayObject& source, const Matrix& matrix = {});
};

} // namespace rt::render
