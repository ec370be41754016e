#pragma once

#include "runtime/gpu/GpuDisplayObject.h"

#include <cstdint>
#include <memory>

namespace rt::gpu {

class Texture;

/// Shows a texture at its size (in GPU units) from the local origin. Several images may share
/// one texture; the image holds it by shared_ptr until it is given another or disposed.
/// Touched anywhere in its rectangle.
class GpuImage : public GpuDisplayObject {
public:
    explicit GpuImage(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// The image takes the new texture's size.
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    /// Multiplies the texture's colours by 0xRRGGBB; white (the default) leaves them alone.
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFFu; }
    /// Filtered sampling when scaled (default on).
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    /// Lets go of the texture (which stays usable by its other holders).
    void dispose() override;

protected:
    std::optional<Rectangle> contentBounds() const override;

private:
    std::shared_ptr<Texture> texture_;
    std::uint32_t color_ = 0xFFFFFF;
    bool smoothing_ = true;
};

} // namespace rt::gpu
