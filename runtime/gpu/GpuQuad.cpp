/*
 * Builds a solid rectangle whose colour keeps only its low 24 bits, so 0xFF102030 is stored as
 * 0x102030.
 */
#include "runtime/gpu/GpuQuad.h"

namespace rt::gpu {

GpuQuad::GpuQuad(double width, double height, std::uint32_t color)
    : width_(width), height_(height), color_(color & 0xFFFFFFu) {}

void GpuQuad::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

std::optional<Rectangle> GpuQuad::contentBounds() const {
    return Rectangle{0, 0, width_, height_};
}

} // namespace rt::gpu
