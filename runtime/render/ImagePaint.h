#pragma once

#include "runtime/Matrix.h"
#include "runtime/render/ImageView.h"
#include "runtime/render/Paint.h"

#include <cstdint>
#include <vector>

namespace rt::render {

/// Samples an image placed on the canvas by an affine transform (image pixels to device
/// pixels). Outside the image the edge texels repeat; the fill's polygon decides where the
/// image shows, so this only matters for the anti-aliased rim.
class ImagePaint final : public Paint {
public:
    struct Options {
        /// Bilinear filtering; off samples the nearest texel.
        bool smoothing = true;
        /// Multiplies the whole image, 0..1.
        double alpha = 1.0;
        /// Multiplies red, green and blue by this 0xRRGGBB colour (white leaves them alone):
        /// text is rendered white once and tinted here.
        std::uint32_t tint = 0xFFFFFF;
        /// The image has no translucent texel: fully covered pixels are then copied, not
        /// blended.
        bool opaque = false;
    };

    /// `imageToDevice` must be invertible; a singular transform shows nothing.
    ImagePaint(const ImageView& image, const Matrix& imageToDevice, Options options);

    void shade(int y, int x0, int count, Pixel* out) const override;
    bool opaque() const override { return opaque_; }

private:
    void shadeUpright(std::int64_t fu, std::int64_t fv, std::int64_t du, int count, Pixel* out) const;
    void finish(int count, Pixel* out) const;

    ImageView image_;
    Matrix deviceToImage_;
    bool singular_;
    bool smoothing_;
    std::uint32_t alpha256_;
    std::uint32_t tint_;
    bool opaque_;
    /// Device pixels map to texels by a whole-number shift: copy without sampling.
    bool integerShift_ = false;
    int shiftX_ = 0;
    int shiftY_ = 0;
    mutable std::vector<Pixel> columns_; // scratch of shadeUpright
};

} // namespace rt::render
