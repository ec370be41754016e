#pragma once

#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

#include <memory>

namespace rt {
class BitmapData;
class DisplayObject;
} // namespace rt

namespace rt::gpu {

/// Pixels for GPU images: a whole bitmap or a region of one (a texture atlas), with a density
/// of pixels per GPU unit.
///
/// Ownership: a texture shares its BitmapData with the other regions of the same atlas and
/// with whoever made it; images share the texture. `dispose()` lets go of the pixels for every
/// image showing this texture at once (they then draw nothing), as freeing a GPU texture would.
class Texture final {
public:
    /// `region` is in the bitmap's pixels (clipped to it); `scale` is pixels per GPU unit.
    Texture(std::shared_ptr<BitmapData> pixels, const Rectangle& region, double scale = 1.0);

    /// The whole bitmap. Null data gives null.
    static std::shared_ptr<Texture> fromBitmapData(std::shared_ptr<BitmapData> data, double scale = 1.0);
    /// A classic display object (a library clip) drawn into a transparent bitmap of
    /// `width` x `height` units, placed by `matrix` (object coordinates to bitmap units), at
    /// `scale` pixels per unit.
    static std::shared_ptr<Texture> fromDisplayObject(const rt::DisplayObject& object, double width,
                                                      double height, const Matrix& matrix = {},
                                                      double scale = 1.0);
    /// A region of another texture, in that texture's units. Shares its pixels.
    static std::shared_ptr<Texture> fromTexture(const Texture& parent, const Rectangle& regionUnits);

    /// Size in GPU units.
    double width() const;
    double height() const;
    double scale() const { return scale_; }
    /// The area of `bitmapData()` that this texture shows, in pixels.
    const Rectangle& region() const { return region_; }
    /// Null once disposed.
    const std::shared_ptr<BitmapData>& bitmapData() const { return pixels_; }

    void dispose() { pixels_.reset(); }
    bool isDisposed() const { return !pixels_; }

private:
    std::shared_ptr<BitmapData> pixels_;
    Rectangle region_;
    double scale_;
};

} // namespace rt::gpu
