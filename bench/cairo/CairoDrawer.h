#pragma once

#include "runtime/Matrix.h"

#include <cairo.h>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace rt {
class BitmapData;
class DisplayObject;
class Graphics;
class TextField;
namespace gpu {
class GpuDisplayObject;
class GpuLayer;
} // namespace gpu
} // namespace rt

namespace bench {

/// The peer of the software renderer in the benchmarks: cairo drawing the same trees (the GPU
/// layers beneath, then the display list) with the same commands, matrices, bitmaps, text and
/// filters, into an image surface of its own. Bitmaps are converted to cairo surfaces once per
/// version, as our renderer converts them; cairo keeps its own glyph caches.
class CairoDrawer final {
public:
    CairoDrawer(int width, int height);
    ~CairoDrawer();
    CairoDrawer(const CairoDrawer&) = delete;
    CairoDrawer& operator=(const CairoDrawer&) = delete;

    /// A whole frame: the background colour, every GPU layer, the tree of `root`. Throws when
    /// cairo ends up in an error state, so that a benchmark never times a context that draws
    /// nothing.
    void drawFrame(const rt::DisplayObject& root, std::uint32_t backgroundRgb = 0xFFFFFF);
    cairo_surface_t* surface() const { return surface_; }

private:
    struct Converted {
        std::uint64_t version = 0;
        cairo_surface_t* surface = nullptr;
    };

    void drawObject(const rt::DisplayObject& object, double alpha, bool silhouette);
    void drawContent(const rt::DisplayObject& object, double alpha, bool silhouette);
    void drawLayered(const rt::DisplayObject& object, double alpha);
    void drawGraphics(const rt::Graphics& graphics, double alpha, bool silhouette);
    void drawText(const rt::TextField& field, double alpha);
    void drawLayer(const rt::gpu::GpuLayer& layer);
    void drawGpu(const rt::gpu::GpuDisplayObject& object, double alpha, bool asMask);
    void drawGpuContent(const rt::gpu::GpuDisplayObject& object, double alpha);
    cairo_surface_t* surfaceOf(const std::shared_ptr<rt::BitmapData>& data);
    /// Applies an object's matrix; false (and nothing applied) for one that shows nothing.
    bool transform(const rt::Matrix& m);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    cairo_font_face_t* regular_;
    cairo_font_face_t* bold_;
    std::unordered_map<const rt::BitmapData*, Converted> surfaces_;
};

} // namespace bench
