#pragma once

#include "runtime/Matrix.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/PatchCache.h"
#include "runtime/render/Rasterizer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/TextureCache.h"

#include <memory>
#include <vector>

namespace rt::gpu {

class GpuDisplayObject;
class GpuLayer;

/// Draws GPU layers in software onto the renderer's canvas, beneath the classic display list.
///
/// A layer is drawn inside its view port (stage pixels), its GPU stage scaled to fill it on
/// each axis. Per object: alpha multiplies down the tree; invisible objects, objects off their
/// clip's frame and objects serving as masks are skipped; a masked object is drawn into an
/// offscreen layer and cut by the coverage of its mask's drawn content.
///
/// Ownership: keeps premultiplied copies of the textures' pixels (converted again when a
/// bitmap changes, dropped when no longer drawn), the pixels of still images (PatchCache) and
/// its offscreen layers. One thread only.
class GpuRenderer final {
public:
    GpuRenderer() = default;
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    /// The underlay for rt::render::Renderer::setUnderlay: draws every living layer, oldest
    /// first. The function owns its GpuRenderer.
    static rt::render::Renderer::Underlay underlay();

    /// Draws one layer over what the canvas holds; the canvas is in stage pixels.
    void drawLayer(rt::render::Canvas& canvas, const GpuLayer& layer);
    /// Draws every living layer, oldest first, then ends the frame for the caches.
    void drawLayers(rt::render::Canvas& canvas);

private:
    void drawObject(rt::render::Canvas& canvas, const GpuDisplayObject& object, const Matrix& toDevice,
                    double alpha, bool asMask);
    void drawContent(rt::render::Canvas& canvas, const GpuDisplayObject& object, const Matrix& toDevice,
                     double alpha);
    void drawMasked(rt::render::Canvas& canvas, const GpuDisplayObject& object, const Matrix& toDevice,
                    double alpha);
    std::unique_ptr<rt::render::Canvas> acquireLayer(int width, int height);
    void releaseLayer(std::unique_ptr<rt::render::Canvas> layer);

    rt::render::TextureCache textures_;
    rt::render::PatchCache patches_;
    rt::render::Rasterizer rasterizer_;
    std::vector<std::unique_ptr<rt::render::Canvas>> freeLayers_;
    /// Global-to-device transform of the layer being drawn, for masks with a parent.
    Matrix stageToDevice_;
};

} // namespace rt::gpu
