/*
 * Paints the GPU layers into a software canvas. For each layer a stage-to-device matrix is built
 * from the view port, then the tree is walked depth first, carrying the combined matrix and alpha
 * down to each object. Quads go through the shared rasterizer, while images go through the
 * converted-texture and patch caches. A masked object leaves this path: its subtree and its mask
 * are painted into two offscreen canvases, combined, and the result is copied back. The caches and
 * spare canvases outlive a frame, and drawLayers closes the frame for the caches.
 */
#include "runtime/gpu/GpuRenderer.h"

#include "runtime/BitmapData.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/Texture.h"
#include "runtime/render/SolidPaint.h"

#include <algorithm>
#include <cmath>

namespace rt::gpu {

using rt::render::Canvas;
using rt::render::PixelRect;

namespace {

rt::render::Vec2 device(const Matrix& m, double x, double y) {
    const Point p = m.transformPoint({x, y});
    return {float(p.x), float(p.y)};
}

// Rounds outward so partly covered edge pixels are kept: x from 1.2 to 3.5 becomes 1 to 4, with
// the right end exclusive.
PixelRect pixelsOf(const Rectangle& r) {
    return {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.right())),
            int(std::ceil(r.bottom()))};
}

} // namespace

// Copies of the returned function share one renderer through the captured pointer, so its caches
// last from frame to frame.
rt::render::Renderer::Underlay GpuRenderer::underlay() {
    auto renderer = std::make_shared<GpuRenderer>();
    return [renderer](Canvas& canvas) { renderer->drawLayers(canvas); };
}

void GpuRenderer::drawLayers(Canvas& canvas) {
    for (const auto& layer : GpuLayer::layers())
        drawLayer(canvas, *layer);
    // Ended once after the last layer, because the layers share these caches; drawLayer called
    // alone does not end the frame.
    textures_.endFrame();
    patches_.endFrame();
}

void GpuRenderer::drawLayer(Canvas& canvas, const GpuLayer& layer) {
    const Rectangle& port = layer.viewPort();
    const double sw = layer.stageWidth();
    const double sh = layer.stageHeight();
    // The negated comparisons also turn away NaN sizes, and a zero size would be divided by below.
    if (port.isEmpty() || !(sw > 0.0) || !(sh > 0.0))
        return;
    const PixelRect previousClip = canvas.clip();
    const PixelRect clip = previousClip.intersect(pixelsOf(port));
    if (clip.empty())
        return;
    canvas.setClip(clip);
    // A 320-wide port at x 10 showing a 640-wide stage gives scale 0.5, so stage x 100 lands on
    // pixel 60.
    stageToDevice_ = Matrix(port.width / sw, 0, 0, port.height / sh, port.x, port.y);
    const GpuStage& stage = *layer.gpuStage();
    drawObject(canvas, stage, stage.transformationMatrix().concatenated(stageToDevice_), 1.0, false);
    canvas.setClip(previousClip);
}

// With asMask set, visibility, alpha and the object's own mask are ignored throughout the subtree,
// so a hidden mask still cuts; only the frame test stays.
void GpuRenderer::drawObject(Canvas& canvas, const GpuDisplayObject& object, const Matrix& toDevice,
                             double alpha, bool asMask) {
    if (!object.onFrame())
        return;
    if (!asMask) {
        if (!object.visible() || object.isMask())
            return;
        alpha *= object.alpha();
        if (alpha <= 0.0)
            return;
        if (object.mask()) {
            drawMasked(canvas, object, toDevice, alpha);
            return;
        }
    }
    drawContent(canvas, object, toDevice, alpha);
    if (const auto* sprite = dynamic_cast<const GpuSprite*>(&object)) {
        for (const auto& child : sprite->children())
            drawObject(canvas, *child, child->transformationMatrix().concatenated(toDevice), alpha, asMask);
    }
}

void GpuRenderer::drawContent(Canvas& canvas, const GpuDisplayObject& object, const Matrix& toDevice,
                              double alpha) {
    if (const auto* quad = dynamic_cast<const GpuQuad*>(&object)) {
        const double w = quad->quadWidth();
        const double h = quad->quadHeight();
        if (!(w > 0.0) || !(h > 0.0))
            return;
        const rt::render::Vec2 corners[4] = {device(toDevice, 0, 0), device(toDevice, w, 0),
                                             device(toDevice, w, h), device(toDevice, 0, h)};
        rasterizer_.reset();
        rasterizer_.addContour(corners, 4);
        canvas.fill(rasterizer_, rt::render::FillRule::NonZero,
                    rt::render::SolidPaint::fromRgb(quad->color(), std::min(alpha, 1.0)));
        return;
    }
    const auto* image = dynamic_cast<const GpuImage*>(&object);
    if (!image || !image->texture())
        return;
    const Texture& texture = *image->texture();
    const auto& pixels = texture.bitmapData();
    if (!pixels)
        return;
    const rt::render::Texture& converted = textures_.get(pixels);
    const Rectangle& region = texture.region();
    // Right and bottom are clamped from left and top up, so a region outside the bitmap collapses
    // to zero size and is skipped.
    const int left = std::clamp(int(std::floor(region.x)), 0, converted.width());
    const int top = std::clamp(int(std::floor(region.y)), 0, converted.height());
    const int right = std::clamp(int(std::ceil(region.right())), left, converted.width());
    const int bottom = std::clamp(int(std::ceil(region.bottom())), top, converted.height());
    if (right <= left || bottom <= top)
        return;
    // Undoes the pixel density: at scale 2, 100 pixels of the region span 50 units.
    const double unit = 1.0 / texture.scale();
    const Matrix imageToDevice = Matrix(unit, 0, 0, unit, 0, 0).concatenated(toDevice);
    rt::render::ImagePaint::Options options;
    options.smoothing = image->smoothing();
    options.alpha = std::min(alpha, 1.0);
    options.tint = image->color();
    patches_.draw(canvas, converted, {left, top, right, bottom}, imageToDevice, options);
}

void GpuRenderer::drawMasked(Canvas& canvas, const GpuDisplayObject& object, const Matrix& toDevice,
                             double alpha) {
    const Rectangle bounds = object.getBounds(&object);
    const PixelRect area = canvas.clip().intersect(pixelsOf(toDevice.transformRect(bounds)));
    if (area.empty())
        return;
    const GpuDisplayObject& mask = *object.mask();
    // A mask with a parent is placed by its own ancestors; one without is placed in the masked
    // object's coordinates and moves with it.
    const Matrix maskToDevice = mask.parent()
                                    ? mask.getTransformationMatrix(nullptr).concatenated(stageToDevice_)
                                    : mask.transformationMatrix().concatenated(toDevice);

    auto content = acquireLayer(canvas.width(), canvas.height());
    content->setClip(area);
    content->clear();
    // Painted directly, since drawObject would find the mask again and recurse without end.
    drawContent(*content, object, toDevice, alpha);
    if (const auto* sprite = dynamic_cast<const GpuSprite*>(&object)) {
        for (const auto& child : sprite->children())
            drawObject(*content, *child, child->transformationMatrix().concatenated(toDevice), alpha, false);
    }

    auto coverage = acquireLayer(canvas.width(), canvas.height());
    coverage->setClip(area);
    coverage->clear();
    drawObject(*coverage, mask, maskToDevice, 1.0, true);

    content->maskWith(coverage->view(), 0, 0, area);
    const rt::render::ImageView whole = content->view();
    // A view of just the area inside content's pixels: it keeps the full stride to step between
    // rows, and content must not be released before it is drawn.
    const rt::render::ImageView cut{whole.row(area.top) + area.left, area.right - area.left,
                                    area.bottom - area.top, whole.stride};
    canvas.drawImage(cut, area.left, area.top);
    releaseLayer(std::move(coverage));
    releaseLayer(std::move(content));
}

// Takes the canvas out of the spare list, so nested masks never share one. A reused canvas still
// holds old pixels, which is why drawMasked clears it.
std::unique_ptr<Canvas> GpuRenderer::acquireLayer(int width, int height) {
    for (auto it = freeLayers_.begin(); it != freeLayers_.end(); ++it) {
        if ((*it)->width() == width && (*it)->height() == height) {
            auto layer = std::move(*it);
            freeLayers_.erase(it);
            return layer;
        }
    }
    return std::make_unique<Canvas>(width, height);
}

void GpuRenderer::releaseLayer(std::unique_ptr<Canvas> layer) {
    // A few spare layers cover nested masks; more would only hold memory.
    if (freeLayers_.size() < 4)
        freeLayers_.push_back(std::move(layer));
}

} // namespace rt::gpu
