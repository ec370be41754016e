#pragma once

#include "runtime/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace rt {
class BitmapData;
}

namespace rt::render {

/// Premultiplied copies of the bitmaps being drawn, converted again only when a bitmap's
/// version changes. Holds bitmaps weakly: a dropped bitmap's entry goes at the next
/// `endFrame`, as do entries not drawn for a few frames.
class TextureCache final {
public:
    /// The texture of `data`, valid until the next call of `get` or `endFrame`.
    const Texture& get(const std::shared_ptr<BitmapData>& data);
    void endFrame();

    /// How many conversions ran so far (for tests and benchmarks).
    std::uint64_t conversions() const { return conversions_; }

private:
    struct Entry {
        std::weak_ptr<BitmapData> source;
        std::uint64_t version = 0;
        Texture texture;
        std::uint64_t lastUsed = 0;
    };

    std::unordered_map<const BitmapData*, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t conversions_ = 0;
};

} // namespace rt::render
