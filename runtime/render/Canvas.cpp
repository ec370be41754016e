/*
 * Blends shapes, images, patches and masks into one buffer of premultiplied pixels, within the
 * current clip. Shapes come from a Rasterizer or a CoverageMask as rows and spans of coverage:
 * PaintSink blends them at once, while PatchRecorder stores the weighted colours for drawPatch to
 * blend later. Blend weights run from 0 to 256, so that full strength is an exact factor. A clear
 * can be deferred row by row; drawing code therefore takes its rows from rowForDrawing and tells
 * it whether the pixels asked for will all be replaced.
 */
#include "runtime/render/Canvas.h"

#include "runtime/render/CoverageMask.h"
#include "runtime/render/Paint.h"
#include "runtime/render/PixelPatch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt::render {

namespace {

/// Coverage this close to 1 is drawn as full: it rounds to 256 anyway.
constexpr float kFull = 1.0f - 1.0f / 512;

// Turns coverage into a blend weight: 0.5 gives 128, and 0.001 gives 0, which callers take as
// nothing to draw.
std::uint32_t coverage256(float coverage) {
    return coverage >= kFull ? 256 : static_cast<std::uint32_t>(coverage * 256.0f + 0.5f);
}

// Rounds and clamps to 0..255. The negated test also sends NaN to 0, which a plain v <= 0 would
// let through to the cast.
std::uint8_t toByte(double v) {
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<std::uint8_t>(v + 0.5);
}

} // namespace

/// Blends a paint under the rasteriser's coverage, one row at a time.
class Canvas::PaintSink final : public SpanSink {
public:
    // Keeps references to both arguments, so the sink must not outlive them; each fill makes its
    // own on the stack.
    PaintSink(Canvas& canvas, const Paint& paint)
        : canvas_(canvas), paint_(paint), uniform_(paint.uniform()) {}

    void row(int y, int x0, int count, const float* coverage) override {
        // Passes false because coverage varies along the row, and any partly covered pixel still
        // needs the old one beneath it.
        Pixel* dst = canvas_.rowForDrawing(y, x0, x0 + count, false) + x0;
        if (uniform_) {
            const Pixel src = *uniform_;
            if (src == 0)
                return;
            const bool opaque = alphaOf(src) == 255;
            for (int i = 0; i < count; ++i) {
                const float c = coverage[i];
                if (c >= kFull && opaque)
                    dst[i] = src;
                else if (c > 0)
                    dst[i] = blendOver(dst[i], src, static_cast<std::uint32_t>(c * 256.0f + 0.5f));
            }
            return;
        }
        scratch_.resize(static_cast<std::size_t>(count));
        paint_.shade(y, x0, count, scratch_.data());
        for (int i = 0; i < count; ++i) {
            const float c = coverage[i];
            const Pixel src = scratch_[i];
            if (src == 0) // the clear parts of text runs and sprites
                continue;
            if (c >= kFull)
                dst[i] = blendOver(dst[i], src);
            else if (c > 0)
                dst[i] = blendOver(dst[i], src, static_cast<std::uint32_t>(c * 256.0f + 0.5f));
        }
    }

    void span(int y, int x0, int count, float coverage) override {
        const std::uint32_t c = coverage256(coverage);
        if (c == 0)
            return;
        // True only when no old pixel can show through, which lets a deferred clear of these
        // pixels be skipped. Claiming it for a translucent paint would blend over stale contents.
        const bool replaces = c == 256 && (uniform_ ? alphaOf(*uniform_) == 255 : paint_.opaque());
        Pixel* dst = canvas_.rowForDrawing(y, x0, x0 + count, replaces) + x0;
        if (uniform_) {
            const Pixel src = *uniform_;
            if (c == 256 && alphaOf(src) == 255) {
                std::fill(dst, dst + count, src);
            } else if (src != 0) {
                // One colour over many pixels: scale it once.
                const Pixel scaled = c == 256 ? src : scalePixel(src, c);
                // The share of the old pixel that stays. The shift stretches alpha 0..255 to a
                // weight of 0..256: alpha 255 keeps 256 - 255 - 1 = 0, alpha 128 keeps 127 and
                // alpha 0 keeps all 256.
                const std::uint32_t keep = 256 - alphaOf(scaled) - (alphaOf(scaled) >> 7);
                for (int i = 0; i < count; ++i)
                    dst[i] = scaled + scalePixel(dst[i], keep);
            }
            return;
        }
        // Nothing beneath shows, so the paint shades straight into the canvas without the scratch
        // row.
        if (c == 256 && paint_.opaque()) {
            paint_.shade(y, x0, count, dst);
            return;
        }
        scratch_.resize(static_cast<std::size_t>(count));
        paint_.shade(y, x0, count, scratch_.data());
        for (int i = 0; i < count; ++i)
            if (scratch_[i] != 0)
                dst[i] = blendOver(dst[i], scratch_[i], c);
    }

private:
    Canvas& canvas_;
    const Paint& paint_;
    std::optional<Pixel> uniform_;
    std::vector<Pixel> scratch_;
};

/// Keeps what a PaintSink would blend, pixel for pixel: the shaded colour weighted by the
/// coverage as blendOver weighs it.
class Canvas::PatchRecorder final : public SpanSink {
public:
    PatchRecorder(const Paint& paint, PixelPatch& patch) : paint_(paint), patch_(patch) {}

    void row(int y, int x0, int count, const float* coverage) override {
        scratch_.resize(static_cast<std::size_t>(count));
        paint_.shade(y, x0, count, scratch_.data());
        for (int i = 0; i < count; ++i) {
            const float c = coverage[i];
            Pixel& p = scratch_[i];
            // Coverage 0.25 scales the colour by 64. Uncovered pixels must be stored as 0, since
            // the patch takes the whole row, gaps included.
            if (c < kFull)
                p = c > 0 ? scalePixel(p, static_cast<std::uint32_t>(c * 256.0f + 0.5f)) : 0;
        }
        patch_.append(y, x0, count, scratch_.data());
    }

    void span(int y, int x0, int count, float coverage) override {
        const std::uint32_t c = coverage256(coverage);
        if (c == 0)
            return;
        scratch_.resize(static_cast<std::size_t>(count));
        paint_.shade(y, x0, count, scratch_.data());
        if (c < 256)
            for (Pixel& p : scratch_)
                p = scalePixel(p, c);
        patch_.append(y, x0, count, scratch_.data());
    }

private:
    const Paint& paint_;
    PixelPatch& patch_;
    std::vector<Pixel> scratch_;
};

Canvas::Canvas(int width, int height) {
    resize(width, height);
}

// Drops the old contents: every pixel becomes 0, the clip grows back to the full canvas and a
// deferred clear is forgotten. Negative sizes count as 0.
void Canvas::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    pending_.clear();
    pendingRows_ = 0;
    clip_ = rect();
}

// Cutting the clip to the canvas here is what lets the drawing loops index rows without bounds
// checks.
void Canvas::setClip(const PixelRect& clip) {
    clip_ = clip.intersect(rect());
}

void Canvas::clear(Pixel color) {
    // An earlier deferred clear has to land first; filled in later, it would overwrite this
    // colour.
    settle();
    if (clip_.empty())
        return;
    for (int y = clip_.top; y < clip_.bottom; ++y)
        std::fill(row(y) + clip_.left, row(y) + clip_.right, color);
}

// Only marks the rows of the clip, so that a row which is fully overwritten next need not be
// filled twice. There is room for one area and one colour, hence the settling of any earlier
// deferral first. A clip from row 10 to 20 leaves ten rows pending.
void Canvas::deferClear(Pixel color) {
    settle();
    if (clip_.empty())
        return;
    pending_.assign(static_cast<std::size_t>(height_), 0);
    std::fill(pending_.begin() + clip_.top, pending_.begin() + clip_.bottom, 1);
    pendingRows_ = clip_.bottom - clip_.top;
    pendingArea_ = clip_;
    pendingColor_ = color;
}

// Takes one row off the pending list. With `covered` the caller promises to overwrite the row's
// whole pending width, so the fill is skipped. The row must be pending when this is called, as the
// count drops without a check.
void Canvas::settleRow(int y, bool covered) const {
    pending_[static_cast<std::size_t>(y)] = 0;
    --pendingRows_;
    if (!covered) {
        Pixel* p = pixels_.data() + static_cast<long>(y) * width_;
        std::fill(p + pendingArea_.left, p + pendingArea_.right, pendingColor_);
    }
}

void Canvas::settle() const {
    // Testing the count first ends the loop once the last marked row is done, and keeps it from
    // reading an emptied pending_ after resize, which leaves pendingArea_ as it was.
    for (int y = pendingArea_.top; pendingRows_ != 0 && y < pendingArea_.bottom; ++y)
        if (pending_[static_cast<std::size_t>(y)])
            settleRow(y, false);
}

std::uint32_t Canvas::argb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return toArgb(row(y)[x]);
}

void Canvas::fill(Rasterizer& rasterizer, FillRule rule, const Paint& paint) {
    if (clip_.empty())
        return;
    PaintSink sink(*this, paint);
    // The clip goes along because PaintSink writes wherever it is told to.
    rasterizer.sweep(rule, clip_, sink);
}

void Canvas::fill(const CoverageMask& coverage, const Paint& paint) {
    // A recording made for another size or clip could reach outside the pixels.
    const PixelRect b = coverage.bounds();
    // All or nothing: a mask spanning columns 0 to 50 under a clip of 0 to 40 is dropped, not cut.
    if (!b.empty() && b.intersect(clip_) != b)
        return;
    PaintSink sink(*this, paint);
    coverage.replay(sink);
}

void Canvas::drawImage(const ImageView& image, int x, int y, double alpha) {
    if (image.empty())
        return;
    const PixelRect area = clip_.intersect({x, y, x + image.width, y + image.height});
    if (area.empty())
        return;
    // Alpha 0.5 becomes 128; NaN and infinities count as 0 and draw nothing.
    const auto a = static_cast<std::uint32_t>(
        std::lround(std::clamp(std::isfinite(alpha) ? alpha : 0.0, 0.0, 1.0) * 256));
    if (a == 0)
        return;
    for (int py = area.top; py < area.bottom; ++py) {
        // Skips the part cut off by the clip: with x = -3 and the area starting at 0, reading
        // begins at image column 3.
        const Pixel* src = image.row(py - y) + (area.left - x);
        Pixel* dst = rowForDrawing(py, area.left, area.right, false) + area.left;
        for (int i = 0, n = area.right - area.left; i < n; ++i)
            if (src[i] != 0)
                dst[i] = blendOver(dst[i], src[i], a);
    }
}

// Leaves the image's transformed rectangle in scratch_, replacing whatever shape was there.
// drawImage and recordImage share it, so a recorded image has the same edges as a drawn one. The
// corners go round in order, so the outline does not cross itself.
void Canvas::outline(const Matrix& m, int width, int height) {
    const double w = width, h = height;
    auto corner = [&m](double x, double y) {
        return Vec2{static_cast<float>(m.a * x + m.c * y + m.tx),
                    static_cast<float>(m.b * x + m.d * y + m.ty)};
    };
    const Vec2 quad[4] = {corner(0, 0), corner(w, 0), corner(w, h), corner(0, h)};
    scratch_.reset();
    scratch_.addContour(quad, 4);
}

void Canvas::drawImage(const ImageView& image, const Matrix& imageToDevice,
                       const ImagePaint::Options& options) {
    // Written as a negation so that a NaN alpha also draws nothing.
    if (image.empty() || clip_.empty() || !(options.alpha > 0))
        return;
    outline(imageToDevice, image.width, image.height);
    fill(scratch_, FillRule::NonZero, ImagePaint(image, imageToDevice, options));
}

void Canvas::recordImage(const ImageView& image, const Matrix& imageToDevice,
                         const ImagePaint::Options& options, PixelPatch& out) {
    // Emptied before the checks, so an image that cannot be drawn yields an empty patch and not
    // the previous recording. The sweep below is cut to the present clip, which therefore shapes
    // what the patch holds.
    out.clear();
    if (image.empty() || clip_.empty() || !(options.alpha > 0))
        return;
    outline(imageToDevice, image.width, image.height);
    const ImagePaint paint(image, imageToDevice, options);
    PatchRecorder recorder(paint, out);
    scratch_.sweep(FillRule::NonZero, clip_, recorder);
}

void Canvas::drawPatch(const PixelPatch& patch) {
    const PixelRect b = patch.bounds();
    // Runs are written without clipping, so a patch that reaches past the clip is skipped
    // entirely.
    if (b.empty() || b.intersect(clip_) != b)
        return;
    for (const PixelPatch::Run& run : patch.runs()) {
        const Pixel* src = patch.pixels() + run.offset;
        // An opaque run replaces its pixels, so it needs neither the deferred clear nor a blend.
        Pixel* dst = rowForDrawing(run.y, run.x0, run.x0 + run.count, run.opaque) + run.x0;
        if (run.opaque) {
            std::copy(src, src + run.count, dst);
            continue;
        }
        for (int i = 0; i < run.count; ++i)
            dst[i] = blendOver(dst[i], src[i]);
    }
}

void Canvas::fillMask(const std::uint8_t* mask, int maskWidth, int maskHeight, int x, int y,
                      std::uint32_t rgb, double alpha) {
    const PixelRect area = clip_.intersect({x, y, x + maskWidth, y + maskHeight});
    const auto alpha256 = static_cast<std::uint32_t>(
        std::lround(std::clamp(std::isfinite(alpha) ? alpha : 0.0, 0.0, 1.0) * 256));
    if (area.empty() || alpha256 == 0)
        return;
    // The colour at each of the 256 coverages: white at that coverage, tinted and faded as an
    // image is, so a mask lands exactly where a white picture of the run would.
    std::array<Pixel, 256> shades{};
    const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Pure red at coverage 128 and alpha 0.5 packs as red 128, alpha 128, then is halved to 64 and
    // 64. Entry 0 is never read, since the loop below passes over zero mask bytes.
    for (std::uint32_t c = 1; c < 256; ++c)
        shades[c] = scalePixel(packPixel(mulDiv255(c, r), mulDiv255(c, g), mulDiv255(c, b), c), alpha256);
    for (int py = area.top; py < area.bottom; ++py) {
        // The mask is one byte per pixel with no padding between rows, so maskWidth is also its
        // stride.
        const std::uint8_t* m = mask + static_cast<long>(py - y) * maskWidth + (area.left - x);
        Pixel* dst = rowForDrawing(py, area.left, area.right, false) + area.left;
        for (int i = 0, n = area.right - area.left; i < n; ++i)
            if (m[i] != 0)
                dst[i] = blendOver(dst[i], shades[m[i]]);
    }
}

void Canvas::applyColorMatrix(const ColorMatrixFilter& filter, const PixelRect& area) {
    const PixelRect r = area.intersect(clip_);
    if (r.empty())
        return;
    const auto& m = filter.matrix();
    auto apply = [&m](Pixel p) {
        const std::uint32_t argb = toArgb(p);
        const double in[4] = {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
                              double(argb >> 24)};
        std::array<std::uint8_t, 4> out{};
        for (int c = 0; c < 4; ++c) {
            // Each output channel has five factors: red, green, blue, alpha and a constant in
            // 0..255 units. A red row of 1, 0, 0, 0, 40 turns 230 into 270, which toByte holds at
            // 255.
            const double* k = m.data() + c * 5;
            out[c] = toByte(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4]);
        }
        return premultiply(out[0], out[1], out[2], out[3]);
    };
    // Layers are mostly transparent around the art and filtered art repeats colours: remember
    // the last input.
    const Pixel transparent = apply(0);
    // The pair starts out valid, as `transparent` is the result for input 0. That result need not
    // be 0: a constant in the alpha row makes clear pixels visible.
    Pixel lastIn = 0, lastOut = transparent;
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* p = rowForDrawing(y, r.left, r.right, false);
        for (int x = r.left; x < r.right; ++x) {
            // Handled apart so that gaps between pixels of one colour do not push that colour out
            // of the memory.
            if (p[x] == 0) {
                p[x] = transparent;
                continue;
            }
            if (p[x] != lastIn) {
                lastIn = p[x];
                lastOut = apply(lastIn);
            }
            p[x] = lastOut;
        }
    }
}

// Multiplies the area by the mask's alpha, with the mask's top left corner at (x, y) on the
// canvas. Pixels of the area that lie outside the mask are cleared, so an empty mask wipes the
// whole area.
void Canvas::maskWith(const ImageView& mask, int x, int y, const PixelRect& area) {
    const PixelRect r = area.intersect(clip_);
    if (r.empty())
        return;
    for (int py = r.top; py < r.bottom; ++py) {
        Pixel* dst = rowForDrawing(py, r.left, r.right, false);
        const int my = py - y;
        const Pixel* src = (my >= 0 && my < mask.height && !mask.empty()) ? mask.row(my) : nullptr;
        for (int px = r.left; px < r.right; ++px) {
            const int mx = px - x;
            const std::uint32_t a = (src && mx >= 0 && mx < mask.width) ? alphaOf(src[mx]) : 0;
            // The shift widens the mask's alpha to the 0..256 scale: 128 becomes 129 and 127
            // stays. Alpha 255 would give 256, full strength, so that pixel is left untouched.
            dst[px] = a == 255 ? dst[px] : scalePixel(dst[px], a + (a >> 7));
        }
    }
}

} // namespace rt::render
