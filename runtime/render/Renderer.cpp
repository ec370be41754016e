/*
 * Walks a display tree and paints it into a canvas. The entry points renderFrame, draw and
 * drawToBitmap all lead to drawObject, which decides what is skipped and either paints an object
 * directly through drawContent and recurses into its children, or hands it to drawLayered when it
 * has filters or a mask. drawLayered paints into a spare canvas, calls back into drawObject for
 * children and for the mask, and composites the result. Matrices passed down map local coordinates
 * to the pixels of the canvas at hand. The caches are shared by these paths, and endFrame ages
 * them after a frame or a bitmap drawing, but not after a bare draw.
 */
#include "runtime/render/Renderer.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/render/SolidPaint.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

namespace {

/// Whole pixels around a device rectangle, one extra on each side for anti-aliased rims.
PixelRect pixelsAround(const Rectangle& r) {
    // Non-finite numbers are refused here because clamping a NaN leaves it a NaN, and converting
    // that to int is undefined.
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
        return {};
    // The limit keeps the conversions to int, and the extra pixel on each side, far from overflow.
    static constexpr double kLimit = 1 << 24;
    auto clampD = [](double v) { return std::clamp(v, -kLimit, kLimit); };
    // For x = 10.2 and width = 5.5 the right edge is 15.7, so the columns become [9, 17): floor 10
    // less one, ceil 16 plus one.
    return {static_cast<int>(std::floor(clampD(r.x))) - 1, static_cast<int>(std::floor(clampD(r.y))) - 1,
            static_cast<int>(std::ceil(clampD(r.right()))) + 1,
            static_cast<int>(std::ceil(clampD(r.bottom()))) + 1};
}

bool offCanvas(const Canvas& canvas, const Matrix& m, double w, double h) {
    return pixelsAround(m.transformRect({0, 0, w, h})).intersect(canvas.clip()).empty();
}

Matrix shift(int dx, int dy) {
    return Matrix(1, 0, 0, 1, dx, dy);
}

} // namespace

Renderer::Renderer(FontLibrary& fonts) : text_(fonts) {}

Renderer::~Renderer() = default;

void Renderer::renderFrame(Canvas& canvas, const DisplayObject& root) {
    stats_ = {};
    // The clip must cover the whole canvas before drawing, since offCanvas and drawLayered cull
    // against it.
    canvas.setClip(canvas.rect());
    // Rows that the opaque backdrop of the play field covers are never cleared.
    canvas.deferClear(fromArgb(0xFF000000u | (background_ & 0xFFFFFF)));
    if (underlay_)
        underlay_(canvas);
    drawObject(canvas, root, root.matrix(), 1.0, false, false);
    // An overlay that has a parent, or is the root itself, is left out so that it is not painted a
    // second time.
    if (overlay_ && overlay_->parent() == nullptr && overlay_.get() != &root)
        drawObject(canvas, *overlay_, overlay_->matrix(), 1.0, false, false);
    canvas.settle();
    endFrame();
}

void Renderer::draw(Canvas& canvas, const DisplayObject& object, const Matrix& matrix) {
    drawObject(canvas, object, matrix, 1.0, false, false);
}

void Renderer::drawToBitmap(BitmapData& target, const DisplayObject& object, const Matrix& matrix) {
    Canvas canvas(target.width(), target.height());
    auto bytes = target.pixels();
    for (int y = 0; y < target.height(); ++y) {
        Pixel* row = canvas.row(y);
        for (int x = 0; x < target.width(); ++x) {
            // Four bytes per pixel in the order red, green, blue, alpha, rows packed without
            // padding: in a bitmap 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
            const std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * target.width() + x) * 4;
            row[x] = premultiply(p[0], p[1], p[2], p[3]);
        }
    }
    draw(canvas, object, matrix);
    for (int y = 0; y < target.height(); ++y) {
        const Pixel* row = canvas.row(y);
        for (int x = 0; x < target.width(); ++x) {
            const std::uint32_t argb = toArgb(row[x]);
            std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * target.width() + x) * 4;
            p[0] = (argb >> 16) & 0xFF;
            p[1] = (argb >> 8) & 0xFF;
            p[2] = argb & 0xFF;
            // An opaque target gets 255 whatever alpha the canvas ended with.
            p[3] = target.transparent() ? static_cast<std::uint8_t>(argb >> 24) : 255;
        }
    }
    target.touch();
    // A drawing of its own: what it cached ages like a frame.
    endFrame();
}

void Renderer::drawObject(Canvas& canvas, const DisplayObject& object, const Matrix& toDevice, double alpha,
                          bool silhouette, bool maskRoot) {
    // A mask draws even when hidden: hiding a mask does not unmask on the phone runtime.
    if (!maskRoot && (!object.visible() || object.isMask()))
        return;
    // A silhouette ignores alpha at every level, so a half-faded mask still cuts fully. Otherwise
    // 0.5 inside a parent of 0.5 gives 0.25.
    const double a = silhouette ? 1.0 : alpha * object.alpha();
    // Written as a negation so that a NaN alpha is dropped too. Returning here skips the children
    // as well.
    if (!(a > 0))
        return;
    ++stats_.objects;
    // Inside a silhouette, filters and nested masks are ignored and the object is painted
    // directly.
    if (!silhouette && (!object.filters().empty() || object.mask())) {
        drawLayered(canvas, object, toDevice, a);
        return;
    }
    drawContent(canvas, object, toDevice, a, silhouette);
    // Children come after the object's own content and in list order, so later ones lie on top.
    // Each child's matrix is applied first, then the parent's.
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
            drawObject(canvas, *child, child->matrix().concatenated(toDevice), a, silhouette, false);
}

void Renderer::drawContent(Canvas& canvas, const DisplayObject& object, const Matrix& toDevice, double alpha,
                           bool silhouette) {
    if (const auto* shape = dynamic_cast<const Shape*>(&object)) {
        shapes_.draw(canvas, shape->graphics(), toDevice, alpha, silhouette);
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) {
        shapes_.draw(canvas, sprite->graphics(), toDevice, alpha, silhouette);
    } else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
        const auto& data = bitmap->bitmapData();
        // Culling comes before the texture lookup, so a bitmap outside the clip costs no lookup or
        // conversion.
        if (!data || data->width() <= 0 || data->height() <= 0 ||
            offCanvas(canvas, toDevice, data->width(), data->height()))
            return;
        if (silhouette) {
            // A bitmap masks with its whole rectangle.
            Rasterizer r;
            const double w = data->width(), h = data->height();
            // All four corners are transformed, not just two, because rotation or skew turns the
            // rectangle into a general quadrilateral.
            const Point corners[4] = {toDevice.transformPoint({0, 0}), toDevice.transformPoint({w, 0}),
                                      toDevice.transformPoint({w, h}), toDevice.transformPoint({0, h})};
            Vec2 quad[4];
            for (int i = 0; i < 4; ++i)
                quad[i] = {static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)};
            r.addContour(quad, 4);
            canvas.fill(r, FillRule::NonZero, SolidPaint(0xFFFFFFFFu));
            return;
        }
        const Texture& texture = textures_.get(data);
        patches_.draw(canvas, texture, {0, 0, texture.width(), texture.height()}, toDevice,
                      {.smoothing = bitmap->smoothing(), .alpha = alpha});
    } else if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        if (offCanvas(canvas, toDevice, field->boxWidth(), field->boxHeight()))
            return;
        text_.draw(canvas, *field, toDevice, alpha, silhouette);
    }
}

void Renderer::drawLayered(Canvas& canvas, const DisplayObject& object, const Matrix& toDevice,
                           double alpha) {
    // The bounds are taken in the object's own space and then mapped, so the layer is only as
    // large as the part visible inside the clip.
    PixelRect area = pixelsAround(toDevice.transformRect(object.getBounds(&object))).intersect(canvas.clip());
    const DisplayObject* mask = object.mask().get();
    Matrix maskToDevice;
    if (mask) {
        // The mask stays where it is on the tree; reach it through the object's global place.
        const Matrix objectToGlobal = object.concatenatedMatrix();
        // An object scaled to nothing has no inverse to reach the mask through, so it is not
        // drawn.
        if (objectToGlobal.determinant() == 0)
            return;
        // Goes from mask space to global, back into object space, then to the device. With plain
        // shifts, a mask at global x = 30, an object at 10 and a toDevice shift of 100 put the
        // mask at 30 - 10 + 100 = 120.
        maskToDevice =
            mask->concatenatedMatrix().concatenated(objectToGlobal.inverted()).concatenated(toDevice);
        // Pixels beyond the mask would be cut away anyway, so the layer shrinks to the overlap.
        area = area.intersect(pixelsAround(maskToDevice.transformRect(mask->getBounds(mask))));
    }
    if (area.empty())
        return;
    ++stats_.layers;
    // The inherited alpha is not passed into the key: the layer is painted at 1.0 and alpha is
    // applied only when compositing, so one kept layer serves different values of it.
    const LayerCache::Key key{&object,        LayerCache::fingerprint(object),
                              toDevice,       maskToDevice,
                              area,           canvas.clip(),
                              canvas.width(), canvas.height()};
    if (const Canvas* kept = layers_.find(key)) {
        canvas.drawImage(kept->view(), area.left, area.top, alpha);
        return;
    }
    const int w = area.right - area.left, h = area.bottom - area.top;
    // Moves the area's corner to the layer's origin: with area.left = 40, device column 45 becomes
    // layer column 5.
    const Matrix toLayer = shift(-area.left, -area.top);
    std::unique_ptr<Canvas> layer = acquireLayer(w, h);
    // Calls drawContent and loops over the children here instead of calling drawObject, which
    // would see the same filters or mask and come straight back without end.
    drawContent(*layer, object, toDevice.concatenated(toLayer), 1.0, false);
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
            drawObject(*layer, *child, child->matrix().concatenated(toDevice).concatenated(toLayer), 1.0,
                       false, false);
    // Filters run in list order once the children are in, so they act on the combined picture, and
    // before the mask cuts it.
    for (const ColorMatrixFilter& filter : object.filters())
        layer->applyColorMatrix(filter, layer->rect());
    if (mask) {
        std::unique_ptr<Canvas> coverage = acquireLayer(w, h);
        // The coverage canvas has the same size and origin as the layer, hence the zero offsets
        // below. The last argument lets the mask past the check that skips objects serving as
        // masks.
        drawObject(*coverage, *mask, maskToDevice.concatenated(toLayer), 1.0, true, true);
        layer->maskWith(coverage->view(), 0, 0, layer->rect());
        releaseLayer(std::move(coverage));
    }
    canvas.drawImage(layer->view(), area.left, area.top, alpha);
    // Compositing has to come first, because the layer is moved away here. The cache hands back a
    // canvas it does not keep, and that one returns to the spares.
    if (auto refused = layers_.keep(key, std::move(layer)))
        releaseLayer(std::move(refused));
}

// Takes the canvas out of the spare list, so nested layers in use at the same time never share
// one. Each must be given back through releaseLayer or moved into the cache.
std::unique_ptr<Canvas> Renderer::acquireLayer(int width, int height) {
    std::unique_ptr<Canvas> layer;
    if (!freeLayers_.empty()) {
        layer = std::move(freeLayers_.back());
        freeLayers_.pop_back();
    } else {
        layer = std::make_unique<Canvas>();
    }
    layer->resize(width, height);
    return layer;
}

void Renderer::releaseLayer(std::unique_ptr<Canvas> layer) {
    freeLayers_.push_back(std::move(layer));
}

void Renderer::endFrame() {
    shapes_.endFrame();
    textures_.endFrame();
    patches_.endFrame();
    layers_.endFrame();
    // Layers keep their memory between frames; a few are enough for the nesting seen in play.
    if (freeLayers_.size() > 4)
        freeLayers_.resize(4);
}

} // namespace rt::render
