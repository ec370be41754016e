#pragma once

#include "runtime/Graphics.h"
#include "runtime/Matrix.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/CoverageMask.h"
#include "runtime/render/Rasterizer.h"
#include "runtime/render/ShapeGeometry.h"
#include "runtime/render/Stroker.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rt::render {

/// Draws recorded vector drawings onto a canvas.
///
/// Two caches, both dropping entries not drawn for a few frames at `endFrame`, so that they
/// hold about what is on screen:
///  - flattening, by the drawing's fingerprint and the power of two of the transform's scale:
///    a shape that moves, turns or tweens its scale within one octave reuses its polylines,
///    and identical drawings share them;
///  - coverage, by drawing, exact transform and clip: a shape that stays where it is (most of
///    the art on screen) is not rasterised again, only composited. Bounded by memory.
class ShapePainter final {
public:
    /// Largest distance in device pixels between a curve and its chords.
    static constexpr double kTolerance = 0.2;

    /// `silhouette` paints every layer opaque white, ignoring colours and alphas: the coverage
    /// of a mask.
    void draw(Canvas& canvas, const Graphics& graphics, const Matrix& toDevice, double alpha,
              bool silhouette = false);

    /// Ends a frame: forgets drawings not used in the last few frames.
    void endFrame();

    std::size_t cachedDrawings() const { return cache_.size(); }
    std::size_t cachedMasks() const { return masks_.size(); }
    std::size_t cachedMaskBytes() const { return maskBytes_; }
    /// How many layers were rasterised so far (misses of the coverage cache).
    std::uint64_t rasterised() const { return rasterised_; }

private:
    struct Key {
        std::uint64_t fingerprint;
        int octave;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return k.fingerprint ^ (static_cast<std::size_t>(k.octave + 64) << 1);
        }
    };
    struct Entry {
        ShapeGeometry geometry;
        std::uint64_t lastUsed = 0;
    };

    struct MaskKey {
        Key drawing;
        std::size_t layer;
        Matrix matrix;
        PixelRect clip;
        bool operator==(const MaskKey&) const = default;
    };
    struct MaskKeyHash {
        std::size_t operator()(const MaskKey& k) const;
    };
    struct MaskEntry {
        CoverageMask mask;
        std::uint64_t lastUsed = 0;
    };

    void addTransformed(const Polyline& line, const Matrix& m);
    void rasterise(const ShapeGeometry::Layer& layer, const Matrix& toDevice, const PixelRect& clip,
                   CoverageMask& out);

    // Enough for a hundred busy screens of shapes (about 1.4 MB of coverage each), so the cost
    // of a shape does not grow with their number.
    static constexpr std::size_t kMaskBudget = 160u << 20;

    std::unordered_map<Key, Entry, KeyHash> cache_;
    std::unordered_map<MaskKey, MaskEntry, MaskKeyHash> masks_;
    std::size_t maskBytes_ = 0;
    std::uint64_t rasterised_ = 0;
    CoverageMask scratchMask_;
    std::uint64_t frame_ = 0;
    Rasterizer rasterizer_;
    Stroker hairline_{kTolerance};
    std::vector<Vec2> points_;
    std::vector<Polyline> hairlines_;
    Polyline transformed_;
};

} // namespace rt::render
