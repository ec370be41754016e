#pragma once

#include <memory>
#include <string_view>

namespace rt::gpu {
class Texture;
}

namespace game {

/// Textures for GPU images made from pictures of the classic asset library (LinkageManager).
/// A bitmap symbol gives its pixels; a vector clip or sprite is drawn into a transparent
/// bitmap. The callers make each texture once and share it.
class LibraryTexture final {
public:
    LibraryTexture() = delete;

    /// Pixels per design unit of the drawn textures: the field is shown up to twice the design
    /// size on large screens, and the art should stay sharp there.
    static constexpr double SCALE = 2;

    /// A bitmap symbol's pixels, or a display symbol drawn with its bounds' top-left corner at
    /// the texture's origin. Null for a name the library does not have.
    static std::shared_ptr<rt::gpu::Texture> picture(std::string_view linkage);
    /// A display symbol drawn into a bitmap of its own width and height, its origin shifted by
    /// (dx, dy). Null for a name the library does not have.
    static std::shared_ptr<rt::gpu::Texture> shifted(std::string_view linkage, double dx, double dy);
};

} // namespace game
