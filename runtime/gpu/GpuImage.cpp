/*
 * A leaf whose content is its texture's rectangle from the local origin; without a texture it has
 * no bounds and cannot be hit.
 */
#include "runtime/gpu/GpuImage.h"

#include "runtime/gpu/Texture.h"

namespace rt::gpu {

GpuImage::GpuImage(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

void GpuImage::dispose() {
    if (isDisposed())
        return;
    GpuDisplayObject::dispose();
    texture_.reset();
}

std::optional<Rectangle> GpuImage::contentBounds() const {
    if (!texture_)
        return std::nullopt;
    return Rectangle{0, 0, texture_->width(), texture_->height()};
}

} // namespace rt::gpu
