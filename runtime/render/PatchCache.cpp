/*
 * Decides for each image drawing whether to sample the texture or composite a recording. The first
 * draw with a given key only leaves an entry behind and samples directly; the second records a
 * patch, which later ones replay. The two public steps share a frame counter and a byte total:
 * drawing stamps entries and adds bytes, while ending a frame drops stale entries and takes their
 * bytes back.
 */
#include "runtime/render/PatchCache.h"

#include "runtime/render/Canvas.h"
#include "runtime/render/Texture.h"

#include <bit>

namespace rt::render {

namespace {

// An entry last used in frame 10 survives the step to frame 13 and goes at the step to 14.
constexpr std::uint64_t kKeepFrames = 3;

} // namespace

std::size_t PatchCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15ull; };
    auto rect = [&mix](const PixelRect& r) {
        // The cast to 32 bits first keeps a negative coordinate from sign-extending over the other
        // half.
        mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.left)) << 32) ^
            static_cast<std::uint32_t>(r.top));
        mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.right)) << 32) ^
            static_cast<std::uint32_t>(r.bottom));
    };
    rect(k.region);
    rect(k.clip);
    for (double v : {k.matrix.a, k.matrix.b, k.matrix.c, k.matrix.d, k.matrix.tx, k.matrix.ty, k.alpha})
        mix(std::bit_cast<std::uint64_t>(v));
    mix((static_cast<std::uint64_t>(k.tint) << 1) | (k.smoothing ? 1 : 0));
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.canvasWidth)) << 32) ^
        static_cast<std::uint32_t>(k.canvasHeight));
    return static_cast<std::size_t>(h);
}

void PatchCache::draw(Canvas& canvas, const Texture& texture, const PixelRect& region,
                      const Matrix& imageToDevice, ImagePaint::Options options) {
    // Clipping to the texture keeps the view built below from reaching past its rows.
    const PixelRect r = region.intersect({0, 0, texture.width(), texture.height()});
    if (r.empty())
        return;
    const ImageView whole = texture.view();
    const ImageView view{whole.row(r.top) + r.left, r.right - r.left, r.bottom - r.top, whole.stride};
    options.opaque = texture.opaqueIn(r);
    const Key key{texture.id(),   r,
                  imageToDevice,  options.smoothing,
                  options.alpha,  options.tint,
                  canvas.clip(),  canvas.width(),
                  canvas.height()};
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        // Seen for the first time: it may be moving. Remember it, draw it as it is.
        entries_.emplace(key, Entry{.lastUsed = frame_});
        canvas.drawImage(view, imageToDevice, options);
        return;
    }
    Entry& entry = found->second;
    entry.lastUsed = frame_;
    if (entry.overBudget) {
        canvas.drawImage(view, imageToDevice, options);
        return;
    }
    if (!entry.recorded) {
        canvas.recordImage(view, imageToDevice, options, entry.patch);
        // The size is known only after recording. A patch that does not fit is released without
        // being counted, and the flag stops it from being recorded again on every draw.
        if (bytes_ + entry.patch.byteSize() > budget_) {
            entry.patch = {};
            entry.overBudget = true;
            canvas.drawImage(view, imageToDevice, options);
            return;
        }
        entry.recorded = true;
        bytes_ += entry.patch.byteSize();
        ++recorded_;
    }
    canvas.drawPatch(entry.patch);
}

void PatchCache::endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& item) {
        if (item.second.lastUsed + kKeepFrames >= frame_)
            return false;
        // Entries without a recording hold an empty patch and take nothing off the total.
        bytes_ -= item.second.patch.byteSize();
        return true;
    });
}

} // namespace rt::render
