/*
 * Fills spans with image texels found by mapping device pixels back through the inverse matrix.
 * Shading takes the cheapest path that fits: transparent for unusable input, a plain copy for
 * whole-pixel shifts, nearest texels without smoothing, a two-row blend when the span stays level
 * in the image, and full bilinear sampling otherwise. Every path except the transparent one ends
 * in the same finishing step, which applies tint and then alpha. The level path writes to a
 * scratch buffer in the object, so one paint must not shade on two threads at once.
 */
#include "runtime/render/ImagePaint.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

namespace {

/// Interpolates two packed pixels by w / 256, two channels per multiply.
inline Pixel lerpPixel(Pixel p, Pixel q, std::uint32_t w) {
    // Each channel gets an empty byte above it, so a sum of up to 255 * 256 cannot spill into its
    // neighbour. Green and alpha were shifted down first, so their products already stand in the
    // right bytes and need no shift back. Channels 100 and 200 at w = 64 give 32000 / 256 = 125.
    const std::uint32_t prb = p & 0x00FF00FFu, pag = (p >> 8) & 0x00FF00FFu;
    const std::uint32_t qrb = q & 0x00FF00FFu, qag = (q >> 8) & 0x00FF00FFu;
    const std::uint32_t rb = ((prb * (256 - w) + qrb * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (pag * (256 - w) + qag * w) & 0xFF00FF00u;
    return rb | ag;
}

/// Bilinear blend of four texels with 8-bit weights: four weights summing to 256, two
/// channels per multiply (the weighted sum of a lane stays below 2^16).
inline Pixel bilinear(Pixel c00, Pixel c10, Pixel c01, Pixel c11, std::uint32_t wu, std::uint32_t wv) {
    // Only w11 is rounded and the others follow from it, so the four always sum to 256 and a flat
    // colour keeps its value. Weights wu = wv = 128 give 64 for each texel.
    const std::uint32_t w11 = (wu * wv + 128) >> 8;
    const std::uint32_t w10 = wu - w11;
    const std::uint32_t w01 = wv - w11;
    const std::uint32_t w00 = 256 - wu - wv + w11;
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    const std::uint32_t rb =
        ((c00 & kLanes) * w00 + (c10 & kLanes) * w10 + (c01 & kLanes) * w01 + (c11 & kLanes) * w11) >> 8;
    const std::uint32_t ag = ((c00 >> 8) & kLanes) * w00 + ((c10 >> 8) & kLanes) * w10 +
                             ((c01 >> 8) & kLanes) * w01 + ((c11 >> 8) & kLanes) * w11;
    return (rb & kLanes) | (ag & ~kLanes);
}

} // namespace

// The initialisers depend on the member order in the class: opaque_ reads singular_ and alpha256_,
// which must be set before it. An empty image counts as singular, so the later code can rely on w
// - 1 and h - 1 being at least 0.
ImagePaint::ImagePaint(const ImageView& image, const Matrix& imageToDevice, Options options)
    : image_(image), deviceToImage_(imageToDevice.inverted()),
      singular_(image.empty() || !std::isfinite(imageToDevice.determinant()) ||
                std::abs(imageToDevice.determinant()) < 1e-12),
      smoothing_(options.smoothing),
      alpha256_(static_cast<std::uint32_t>(std::lround(std::clamp(options.alpha, 0.0, 1.0) * 256))),
      tint_(options.tint & 0xFFFFFF), opaque_(options.opaque && !singular_ && alpha256_ == 256) {
    const Matrix& m = imageToDevice;
    // With such a shift pixel centres land on texel centres, where bilinear weights are 0, so
    // copying suits both smoothing modes. The size limit keeps the casts to int in range.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
        m.ty == std::floor(m.ty) && std::abs(m.tx) < 1e9 && std::abs(m.ty) < 1e9) {
        integerShift_ = true;
        shiftX_ = static_cast<int>(m.tx);
        shiftY_ = static_cast<int>(m.ty);
    }
}

void ImagePaint::shade(int y, int x0, int count, Pixel* out) const {
    if (singular_) {
        std::fill(out, out + count, 0);
        return;
    }
    const int w = image_.width, h = image_.height;
    if (integerShift_) {
        const Pixel* row = image_.row(std::clamp(y - shiftY_, 0, h - 1));
        // Texel columns x0 - shift .. : copy the part inside the image, repeat the edges.
        const int u0 = x0 - shiftX_;
        // For w = 10, x0 = 5, shiftX_ = 8 and count = 20, u0 is -3: three pixels repeat the left
        // edge, ten are copied and seven repeat the right edge. A span wholly beside the image
        // gets one edge texel throughout.
        const int inBegin = std::clamp(-u0, 0, count), inEnd = std::clamp(w - u0, inBegin, count);
        std::fill(out, out + inBegin, row[0]);
        std::copy(row + u0 + inBegin, row + u0 + inEnd, out + inBegin);
        std::fill(out + inEnd, out + count, row[w - 1]);
        finish(count, out);
        return;
    }
    const Matrix& m = deviceToImage_;
    const double px = x0 + 0.5, py = y + 0.5;
    const double u = m.a * px + m.c * py + m.tx;
    const double v = m.b * px + m.d * py + m.ty;
    // 16.16 fixed point along the row; far-off coordinates are clamped first so the integers
    // cannot overflow (they only repeat edge texels then).
    constexpr double kOne = 65536.0;
    constexpr double kLimit = 1 << 30;
    // The centre of texel 3 lies at u = 3.5; taking off 0.5 gives 3.0, so texel 3 counts alone.
    // Nearest sampling keeps 3.5, which rounds down to 3.
    const double offset = smoothing_ ? 0.5 : 0.0; // bilinear weighs texel centres
    const std::int64_t fu = static_cast<std::int64_t>(std::clamp((u - offset) * kOne, -kLimit, kLimit));
    const std::int64_t fv = static_cast<std::int64_t>(std::clamp((v - offset) * kOne, -kLimit, kLimit));
    const std::int64_t du = static_cast<std::int64_t>(std::clamp(m.a * kOne, -kLimit, kLimit));
    const std::int64_t dv = static_cast<std::int64_t>(std::clamp(m.b * kOne, -kLimit, kLimit));
    // Positions change linearly along the span, so if both ends are inside the image every sample
    // is, and the loop can do without clamping.
    const std::int64_t lastU = fu + du * (count - 1), lastV = fv + dv * (count - 1);
    auto inside = [](std::int64_t a, std::int64_t b, int limit) {
        return std::min(a, b) >= 0 && (std::max(a, b) >> 16) < limit;
    };
    if (!smoothing_) {
        std::int64_t lu = fu, lv = fv;
        if (inside(fu, lastU, w) && inside(fv, lastV, h)) {
            for (int i = 0; i < count; ++i, lu += du, lv += dv)
                out[i] = image_.row(static_cast<int>(lv >> 16))[lu >> 16];
        } else {
            for (int i = 0; i < count; ++i, lu += du, lv += dv)
                out[i] = image_.row(static_cast<int>(std::clamp<std::int64_t>(
                    lv >> 16, 0, h - 1)))[std::clamp<std::int64_t>(lu >> 16, 0, w - 1)];
        }
    } else {
        // A vertical step below 1/65536 texel per pixel is cut to 0 as well and takes this path.
        if (dv == 0) {
            shadeUpright(fu, fv, du, count, out);
            finish(count, out);
            return;
        }
        std::int64_t lu = fu, lv = fv;
        // As unsigned numbers negative positions become huge, so one comparison rejects both
        // sides. The last column and row are rejected too, because their neighbour would lie
        // outside.
        const auto lastColumn = static_cast<std::uint64_t>(w - 1),
                   lastRow = static_cast<std::uint64_t>(h - 1);
        for (int i = 0; i < count; ++i, lu += du, lv += dv) {
            // The shift rounds down for negative positions too, so the weight still counts from
            // the left texel: -0.25 gives iu = -1 and wu = 192.
            const std::int64_t iu = lu >> 16, iv = lv >> 16;
            const std::uint32_t wu = static_cast<std::uint32_t>((lu >> 8) & 0xFF);
            const std::uint32_t wv = static_cast<std::uint32_t>((lv >> 8) & 0xFF);
            int ua, ub, va, vb;
            // Away from the image's rim all four texels exist; only the rim needs clamping.
            if (static_cast<std::uint64_t>(iu) < lastColumn && static_cast<std::uint64_t>(iv) < lastRow) {
                ua = static_cast<int>(iu);
                ub = ua + 1;
                va = static_cast<int>(iv);
                vb = va + 1;
            } else {
                ua = static_cast<int>(std::clamp<std::int64_t>(iu, 0, w - 1));
                ub = static_cast<int>(std::clamp<std::int64_t>(iu + 1, 0, w - 1));
                va = static_cast<int>(std::clamp<std::int64_t>(iv, 0, h - 1));
                vb = static_cast<int>(std::clamp<std::int64_t>(iv + 1, 0, h - 1));
            }
            const Pixel* r0 = image_.row(va);
            const Pixel* r1 = image_.row(vb);
            out[i] = bilinear(r0[ua], r0[ub], r1[ua], r1[ub], wu, wv);
        }
    }
    finish(count, out);
}

void ImagePaint::shadeUpright(std::int64_t fu, std::int64_t fv, std::int64_t du, int count,
                              Pixel* out) const {
    // Every pixel of the row blends the same two texel rows by the same weight: blend each
    // texel column once, then only across. Scaled-up images touch fewer columns than pixels.
    const int w = image_.width, h = image_.height;
    const std::int64_t iv = fv >> 16;
    const std::uint32_t wv = static_cast<std::uint32_t>((fv >> 8) & 0xFF);
    const Pixel* r0 = image_.row(static_cast<int>(std::clamp<std::int64_t>(iv, 0, h - 1)));
    const Pixel* r1 = image_.row(static_cast<int>(std::clamp<std::int64_t>(iv + 1, 0, h - 1)));
    const std::int64_t lastU = fu + du * (count - 1);
    // Covers one column past the last sample for its right-hand neighbour, plus one for the
    // exclusive end. The minimum and maximum allow for mirrored images, where du is negative.
    const std::int64_t firstColumn = (std::min(fu, lastU) >> 16), endColumn = (std::max(fu, lastU) >> 16) + 2;
    columns_.resize(static_cast<std::size_t>(endColumn - firstColumn));
    for (std::int64_t c = firstColumn; c < endColumn; ++c) {
        const int u = static_cast<int>(std::clamp<std::int64_t>(c, 0, w - 1));
        columns_[static_cast<std::size_t>(c - firstColumn)] = wv == 0 ? r0[u] : lerpPixel(r0[u], r1[u], wv);
    }
    // A whole-texel step (an image drawn at its own size, or at a whole-number shrink) keeps the
    // same horizontal weight along the row; at weight 0 each pixel is a texel column as it is.
    if ((du & 0xFFFF) == 0 && ((fu >> 8) & 0xFF) == 0) {
        // A shrink by two has step 2 and takes every second column. A mirrored image has a
        // negative step, and k then starts at the high end and walks down.
        const std::int64_t step = du >> 16;
        std::int64_t k = (fu >> 16) - firstColumn;
        for (int i = 0; i < count; ++i, k += step)
            out[i] = columns_[static_cast<std::size_t>(k)];
        return;
    }
    std::int64_t lu = fu;
    for (int i = 0; i < count; ++i, lu += du) {
        const std::size_t k = static_cast<std::size_t>((lu >> 16) - firstColumn);
        out[i] = lerpPixel(columns_[k], columns_[k + 1], static_cast<std::uint32_t>((lu >> 8) & 0xFF));
    }
}

void ImagePaint::finish(int count, Pixel* out) const {
    if (tint_ != 0xFFFFFF) {
        const std::uint32_t tr = tint_ >> 16, tg = (tint_ >> 8) & 0xFF, tb = tint_ & 0xFF;
        for (int i = 0; i < count; ++i) {
            const Pixel p = out[i];
            if (p == 0)
                continue;
            // Tint factors are at most 255, so no colour channel grows and each stays within the
            // unchanged alpha, as premultiplied pixels require.
            out[i] = packPixel(mulDiv255(p & 0xFF, tr), mulDiv255((p >> 8) & 0xFF, tg),
                               mulDiv255((p >> 16) & 0xFF, tb), alphaOf(p));
        }
    }
    // The weight is 128 for an alpha of 0.5; at 256 the pixels are already final.
    if (alpha256_ < 256)
        for (int i = 0; i < count; ++i)
            out[i] = scalePixel(out[i], alpha256_);
}

} // namespace rt::render
