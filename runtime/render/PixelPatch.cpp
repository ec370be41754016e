/*
 * Stores rows of finished pixels as runs over one shared pixel array, each run holding the offset
 * of its first pixel there. Appending only adds to the end, so earlier offsets stay valid until
 * everything is cleared.
 */
#include "runtime/render/PixelPatch.h"

#include <algorithm>

namespace rt::render {

void PixelPatch::clear() {
    runs_.clear();
    pixels_.clear();
    bounds_ = {};
}

void PixelPatch::append(int y, int x0, int count, const Pixel* pixels) {
    int i = 0;
    while (i < count) {
        if (pixels[i] == 0) {
            ++i;
            continue;
        }
        const bool opaque = alphaOf(pixels[i]) == 255;
        int end = i + 1;
        while (end < count && pixels[end] != 0 && (alphaOf(pixels[end]) == 255) == opaque)
            ++end;
        const int x = x0 + i, n = end - i;
        const PixelRect run{x, y, x + n, y + 1};
        // The first run sets the bounds; merging it with the empty rectangle would stretch them to
        // the origin.
        bounds_ = runs_.empty()
                      ? run
                      : PixelRect{std::min(bounds_.left, run.left), std::min(bounds_.top, run.top),
                                  std::max(bounds_.right, run.right), std::max(bounds_.bottom, run.bottom)};
        runs_.push_back({y, x, n, opaque, static_cast<std::uint32_t>(pixels_.size())});
        pixels_.insert(pixels_.end(), pixels + i, pixels + end);
        i = end;
    }
}

} // namespace rt::render
