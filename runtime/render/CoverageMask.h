#pragma once

#include "runtime/render/Rasterizer.h"

#include <cstdint>
#include <vector>

namespace rt::render {

/// The recorded output of one sweep, replayed later instead of rasterising again: a shape that
/// stays where it is costs only its compositing from the second frame on.
///
/// Coverage is kept as the 0..256 weight the canvas blends with, two bytes a pixel instead of a
/// float: replayed, it gives the same weights, so the same pixels.
class CoverageMask final : public SpanSink {
public:
    void clear();
    void row(int y, int x0, int count, const float* coverage) override;
    void span(int y, int x0, int count, float coverage) override;

    /// Sends what was recorded, in the same order, to `sink`.
    void replay(SpanSink& sink) const;
    std::size_t byteSize() const;
    /// The pixels the recorded runs touch.
    const PixelRect& bounds() const { return bounds_; }

private:
    struct Run {
        int y;
        int x0;
        int count;
        /// The span's weight, or kRow for a per-pixel row stored at `offset` in `weights_`.
        std::uint16_t weight;
        std::uint32_t offset;
    };
    static constexpr std::uint16_t kRow = 0xFFFF;

    void grow(int y, int x0, int count);

    std::vector<Run> runs_;
    std::vector<std::uint16_t> weights_;
    mutable std::vector<float> replayed_;
    PixelRect bounds_;
};

} // namespace rt::render
