#pragma once

#include "runtime/Matrix.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/LayerCache.h"
#include "runtime/render/PatchCache.h"
#include "runtime/render/ShapePainter.h"
#include "runtime/render/TextPainter.h"
#include "runtime/render/TextureCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class BitmapData;
class DisplayObject;
class FontLibrary;
} // namespace rt

namespace rt::render {

/// Draws the display list in software onto a Canvas: the one renderer behind the window, the
/// headless screenshots and drawing into bitmap data.
///
/// A frame is, bottom to top: the background colour, the underlay (the GPU layer draws itself
/// there through a callback), the display list of the root (normally the stage), and the
/// overlay object when it is not on the tree already. Coordinates are the root's: one stage
/// pixel is one canvas pixel (the game scales its own main timeline to the window).
///
/// Per object: alpha multiplies down the tree (each child fades on its own, as on the phone
/// runtime), invisible objects and objects serving as masks are skipped, and an object with
/// colour filters or a mask is drawn into an offscreen layer that is filtered (in straight
/// colour, exactly), cut by the mask's coverage and composited with the object's alpha.
///
/// Ownership: the renderer keeps caches (flattened shapes, converted bitmaps, rendered text
/// runs, still images and still layers as finished pixels, spare offscreen layers) and refers to the font
/// library, which must outlive it. The underlay callback and the overlay are held until replaced. One thread
/// only.
class Renderer final {
public:
    /// Draws beneath the display list, into the frame's canvas in root coordinates.
    using Underlay = std::function<void(Canvas&)>;

    explicit Renderer(FontLibrary& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setUnderlay(Underlay underlay) { underlay_ = std::move(underlay); }
    /// Drawn above everything else with its own transform, unless it already has a parent (then
    /// the tree draws it in its place).
    void setOverlay(std::shared_ptr<DisplayObject> overlay) { overlay_ = std::move(overlay); }
    /// The colour under everything, 0xRRGGBB (opaque). Default white.
    void setBackground(std::uint32_t rgb) { background_ = rgb; }

    /// Renders a whole frame of `root` into `canvas` (sized by the caller) and ends the frame
    /// for the caches.
    void renderFrame(Canvas& canvas, const DisplayObject& root);

    /// Draws `object` and its children over what the canvas holds, placed by `matrix` instead
    /// of the object's own transform (as drawing a clip into a bitmap does); its own alpha,
    /// filters and mask still apply.
    void draw(Canvas& canvas, const DisplayObject& object, const Matrix& matrix);

    /// `draw` into bitmap data, over its current pixels (nothing is cleared first). An opaque
    /// bitmap stays opaque. Counts as a frame for the caches.
    void drawToBitmap(BitmapData& target, const DisplayObject& object, const Matrix& matrix = {});

    /// Per-frame counters, reset by renderFrame.
    struct Stats {
        std::uint64_t objects = 0;
        std::uint64_t layers = 0;
    };
    const Stats& stats() const { return stats_; }
    const TextPainter& text() const { return text_; }
    const ShapePainter& shapes() const { return shapes_; }
    const TextureCache& textures() const { return textures_; }
    const PatchCache& patches() const { return patches_; }
    const LayerCache& layers() const { return layers_; }

private:
    void drawObject(Canvas& canvas, const DisplayObject& object, const Matrix& toDevice, double alpha,
                    bool silhouette, bool maskRoot);
    void drawContent(Canvas& canvas, const DisplayObject& object, const Matrix& toDevice, double alpha,
                     bool silhouette);
    void drawLayered(Canvas& canvas, const DisplayObject& object, const Matrix& toDevice, double alpha);
    std::unique_ptr<Canvas> acquireLayer(int width, int height);
    void releaseLayer(std::unique_ptr<Canvas> layer);
    void endFrame();

    TextPainter text_;
    ShapePainter shapes_;
    TextureCache textures_;
    PatchCache patches_;
    LayerCache layers_;
    Underlay underlay_;
    std::shared_ptr<DisplayObject> overlay_;
    std::uint32_t background_ = 0xFFFFFF;
    std::vector<std::unique_ptr<Canvas>> freeLayers_;
    Stats stats_;
};

} // namespace rt::render
