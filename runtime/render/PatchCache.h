#pragma once

#include "runtime/Matrix.h"
#include "runtime/render/ImagePaint.h"
#include "runtime/render/PixelPatch.h"
#include "runtime/render/Rasterizer.h"

#include <cstdint>
#include <unordered_map>

namespace rt::render {

class Canvas;
class Texture;

/// Still images kept as the pixels they leave on the canvas, at screen scale.
///
/// An image drawn again as it was in one of the last few frames (the same texture, region,
/// transform, options, canvas size and clip) is recorded once and from then on composited from
/// the recording: copying its opaque runs and blending the rest, with no sampling. Any change
/// of those makes another drawing, which is drawn directly until it, too, stays put. Opaque
/// regions take the opaque path either way.
///
/// Entries not drawn for a few frames go at `endFrame`; recordings are bounded by memory (what
/// does not fit is drawn directly). One thread only.
class PatchCache final {
public:
    explicit PatchCache(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    /// Draws the texels `region` of `texture` placed by `imageToDevice` (region pixels to
    /// device pixels), as Canvas::drawImage does.
    void draw(Canvas& canvas, const Texture& texture, const PixelRect& region, const Matrix& imageToDevice,
              ImagePaint::Options options);
    void endFrame();

    /// How many recordings were made so far, and what they hold now (for tests and benchmarks).
    std::uint64_t recorded() const { return recorded_; }
    std::size_t cachedBytes() const { return bytes_; }

    // A hundred busy screens of still bitmaps need about 80 MB.
    static constexpr std::size_t kDefaultBudget = 96u << 20;

private:
    struct Key {
        std::uint64_t texture;
        PixelRect region;
        Matrix matrix;
        bool smoothing;
        double alpha;
        std::uint32_t tint;
        PixelRect clip;
        int canvasWidth;
        int canvasHeight;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        PixelPatch patch;
        bool recorded = false;
        bool overBudget = false; ///< drawn directly while it stays
        std::uint64_t lastUsed = 0;
    };

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t recorded_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

} // namespace rt::render
