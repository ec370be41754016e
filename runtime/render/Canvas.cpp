#include "runtime/render/Canvas.h"

#include "runtime/render/CoverageMask.h"
#include "runtime/render/Paint.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt::render {

namespace {

/// Coverage this close to 1 is drawn as full: it rounds to 256 anyway.
constexpr float kFull = 1.0f - 1.0f / 512;

/// Blends a paint under the rasteriser's coverage, one row at a time.
class PaintSink final : public SpanSink {
public:
    PaintSink(Canvas& canvas, const Paint& paint)
        : canvas_(canvas), paint_(paint), uniform_(paint.uniform()) {}

    void row(int y, int x0, int count, const float* coverage) override {
        Pixel* dst = canvas_.row(y) + x0;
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
        Pixel* dst = canvas_.row(y) + x0;
        const std::uint32_t c =
            coverage >= kFull ? 256 : static_cast<std::uint32_t>(coverage * 256.0f + 0.5f);
        if (c == 0)
            return;
        if (uniform_) {
            const Pixel src = *uniform_;
            if (c == 256 && alphaOf(src) == 255) {
                std::fill(dst, dst + count, src);
            } else if (src != 0) {
                // One colour over many pixels: scale it once.
                const Pixel scaled = c == 256 ? src : scalePixel(src, c);
                const std::uint32_t keep = 256 - alphaOf(scaled) - (alphaOf(scaled) >> 7);
                for (int i = 0; i < count; ++i)
                    dst[i] = scaled + scalePixel(dst[i], keep);
            }
            return;
        }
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

std::uint8_t toByte(double v) {
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<std::uint8_t>(v + 0.5);
}

} // namespace

Canvas::Canvas(int width, int height) {
    resize(width, height);
}

void Canvas::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    clip_ = rect();
}

void Canvas::setClip(const PixelRect& clip) {
    clip_ = clip.intersect(rect());
}

void Canvas::clear(Pixel color) {
    if (clip_.empty())
        return;
    for (int y = clip_.top; y < clip_.bottom; ++y)
        std::fill(row(y) + clip_.left, row(y) + clip_.right, color);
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
    rasterizer.sweep(rule, clip_, sink);
}

void Canvas::fill(const CoverageMask& coverage, const Paint& paint) {
    // A recording made for another size or clip could reach outside the pixels.
    const PixelRect b = coverage.bounds();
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
    const auto a = static_cast<std::uint32_t>(
        std::lround(std::clamp(std::isfinite(alpha) ? alpha : 0.0, 0.0, 1.0) * 256));
    if (a == 0)
        return;
    for (int py = area.top; py < area.bottom; ++py) {
        const Pixel* src = image.row(py - y) + (area.left - x);
        Pixel* dst = row(py) + area.left;
        for (int i = 0, n = area.right - area.left; i < n; ++i)
            if (src[i] != 0)
                dst[i] = blendOver(dst[i], src[i], a);
    }
}

void Canvas::drawImage(const ImageView& image, const Matrix& imageToDevice,
                       const ImagePaint::Options& options) {
    if (image.empty() || clip_.empty() || !(options.alpha > 0))
        return;
    const Matrix& m = imageToDevice;
    const double w = image.width, h = image.height;
    auto corner = [&m](double x, double y) {
        return Vec2{static_cast<float>(m.a * x + m.c * y + m.tx),
                    static_cast<float>(m.b * x + m.d * y + m.ty)};
    };
    const Vec2 quad[4] = {corner(0, 0), corner(w, 0), corner(w, h), corner(0, h)};
    scratch_.reset();
    scratch_.addContour(quad, 4);
    fill(scratch_, FillRule::NonZero, ImagePaint(image, m, options));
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
            const double* k = m.data() + c * 5;
            out[c] = toByte(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4]);
        }
        return premultiply(out[0], out[1], out[2], out[3]);
    };
    // Layers are mostly transparent around the art and filtered art repeats colours: remember
    // the last input.
    const Pixel transparent = apply(0);
    Pixel lastIn = 0, lastOut = transparent;
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* p = row(y);
        for (int x = r.left; x < r.right; ++x) {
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

void Canvas::maskWith(const ImageView& mask, int x, int y, const PixelRect& area) {
    const PixelRect r = area.intersect(clip_);
    if (r.empty())
        return;
    for (int py = r.top; py < r.bottom; ++py) {
        Pixel* dst = row(py);
        const int my = py - y;
        const Pixel* src = (my >= 0 && my < mask.height && !mask.empty()) ? mask.row(my) : nullptr;
        for (int px = r.left; px < r.right; ++px) {
            const int mx = px - x;
            const std::uint32_t a = (src && mx >= 0 && mx < mask.width) ? alphaOf(src[mx]) : 0;
            dst[px] = a == 255 ? dst[px] : scalePixel(dst[px], a + (a >> 7));
        }
    }
}

} // namespace rt::render
