/*
 * Turns a recorded drawing into pixels in three steps: flatten it to polylines, rasterise each
 * layer to a coverage mask, then fill that mask through a paint. The draw call consults one cache
 * for the first step and one for the second, so a drawing that stays put goes straight to the
 * fill. The rasteriser, scratch mask and point buffers are members reused from layer to layer.
 * Ending the frame advances the counter by which both caches age.
 */
#include "runtime/render/ShapePainter.h"

#include "runtime/render/GradientPaint.h"
#include "runtime/render/SolidPaint.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace rt::render {

namespace {

constexpr std::uint64_t kKeepFrames = 3;

/// The largest length a unit vector can take through the transform.
double scaleOf(const Matrix& m) {
    const double s = std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
    return std::isfinite(s) ? s : 1.0;
}

Vec2 apply(const Matrix& m, const Vec2& p) {
    return {static_cast<float>(m.a * p.x + m.c * p.y + m.tx),
            static_cast<float>(m.b * p.x + m.d * p.y + m.ty)};
}

} // namespace

void ShapePainter::addTransformed(const Polyline& line, const Matrix& m) {
    points_.resize(line.points.size());
    std::transform(line.points.begin(), line.points.end(), points_.begin(),
                   [&m](const Vec2& p) { return apply(m, p); });
    rasterizer_.addContour(points_);
}

std::size_t ShapePainter::MaskKeyHash::operator()(const MaskKey& k) const {
    // The octave lies in -10..10, so adding 64 gives 54..74, which is positive and fits the top
    // byte.
    std::uint64_t h = k.drawing.fingerprint ^ (static_cast<std::uint64_t>(k.drawing.octave + 64) << 56);
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15ull; };
    mix(k.layer);
    for (double v : {k.matrix.a, k.matrix.b, k.matrix.c, k.matrix.d, k.matrix.tx, k.matrix.ty})
        mix(std::bit_cast<std::uint64_t>(v));
    // Going through 32 bits first stops a negative edge from sign-extending over the other half.
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.clip.left)) << 32) ^
        static_cast<std::uint32_t>(k.clip.top));
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.clip.right)) << 32) ^
        static_cast<std::uint32_t>(k.clip.bottom));
    return static_cast<std::size_t>(h);
}

void ShapePainter::rasterise(const ShapeGeometry::Layer& layer, const Matrix& toDevice, const PixelRect& clip,
                             CoverageMask& out) {
    ++rasterised_;
    rasterizer_.reset();
    FillRule rule = FillRule::NonZero;
    switch (layer.kind) {
    case ShapeGeometry::Layer::Kind::Fill:
        // Fills and outlines differ only in the rule. Outlines keep non-zero, which unites
        // overlapping pieces wound alike where even-odd would cut holes.
        rule = FillRule::EvenOdd;
        [[fallthrough]];
    case ShapeGeometry::Layer::Kind::Outline:
        for (const Polyline& c : layer.contours)
            addTransformed(c, toDevice);
        break;
    case ShapeGeometry::Layer::Kind::Hairline:
        hairlines_.clear();
        // Hairlines are moved to device space before they are stroked, so the width of 1 is in
        // device pixels and does not grow with the transform.
        for (const Polyline& c : layer.contours) {
            transformed_.closed = c.closed;
            transformed_.points.resize(c.points.size());
            std::transform(c.points.begin(), c.points.end(), transformed_.points.begin(),
                           [&toDevice](const Vec2& p) { return apply(toDevice, p); });
            hairline_.stroke(transformed_, 1.0, hairlines_);
        }
        for (const Polyline& c : hairlines_)
            rasterizer_.addContour(c.points);
        break;
    }
    out.clear();
    rasterizer_.sweep(rule, clip, out);
}

void ShapePainter::draw(Canvas& canvas, const Graphics& graphics, const Matrix& toDevice, double alpha,
                        bool silhouette) {
    if (graphics.empty() || (!silhouette && !(alpha > 0)) || canvas.clip().empty())
        return;
    const double scale = scaleOf(toDevice);
    if (scale <= 0)
        return;
    // The octave rounds the scale up to a power of two: scale 1.5 gives octave 1 and a flattening
    // tolerance of 0.2 / 2 = 0.1 local units, which is 0.15 pixels on the device.
    const int octave = std::clamp(static_cast<int>(std::ceil(std::log2(scale))), -10, 10);
    const Key key{ShapeGeometry::fingerprint(graphics), octave};
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, Entry{ShapeGeometry::build(graphics, kTolerance / std::exp2(octave))}).first;
    it->second.lastUsed = frame_;

    const auto& layers = it->second.geometry.layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ShapeGeometry::Layer& layer = layers[i];
        const MaskKey maskKey{key, i, toDevice, canvas.clip()};
        const CoverageMask* mask = nullptr;
        if (auto found = masks_.find(maskKey); found != masks_.end()) {
            found->second.lastUsed = frame_;
            mask = &found->second.mask;
        } else {
            rasterise(layer, toDevice, canvas.clip(), scratchMask_);
            // When the budget is full nothing is evicted here: the layer is drawn from the scratch
            // mask, which the next rasterised layer overwrites.
            if (maskBytes_ + scratchMask_.byteSize() <= kMaskBudget) {
                maskBytes_ += scratchMask_.byteSize();
                MaskEntry& entry = masks_[maskKey];
                entry.mask = scratchMask_;
                entry.lastUsed = frame_;
                mask = &entry.mask;
            } else {
                mask = &scratchMask_;
            }
        }
        if (silhouette) {
            canvas.fill(*mask, SolidPaint(0xFFFFFFFFu));
        } else if (layer.gradient) {
            canvas.fill(*mask, GradientPaint(layer.radial, layer.stops,
                                             layer.gradientMatrix.concatenated(toDevice), alpha));
        } else {
            canvas.fill(*mask, SolidPaint::fromRgb(layer.color, layer.alpha * alpha));
        }
    }
}

void ShapePainter::endFrame() {
    ++frame_;
    // An entry last used in frame 10 stays while the counter is at most 13 and goes when it
    // reaches 14.
    std::erase_if(cache_, [this](const auto& item) { return item.second.lastUsed + kKeepFrames < frame_; });
    std::erase_if(masks_, [this](const auto& item) {
        if (item.second.lastUsed + kKeepFrames >= frame_)
            return false;
        // The total has to fall with each dropped mask, or the budget would stay used up and new
        // masks would no longer be kept.
        maskBytes_ -= item.second.mask.byteSize();
        return true;
    });
}

} // namespace rt::render
