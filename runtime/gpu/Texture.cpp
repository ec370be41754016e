/*
 * Describes a bitmap area together with its pixel density. The factories end in the constructor,
 * which clips the region and replaces an unusable scale with 1, so later size arithmetic never
 * divides by zero. Sub-textures share the parent's bitmap pointer, whereas a display object is
 * painted into a new bitmap first.
 */
#include "runtime/gpu/Texture.h"

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/render/BitmapDrawer.h"

#include <algorithm>
#include <cmath>

namespace rt::gpu {

namespace {

// With a bitmap 100 wide, x 90 and width 20 become x 90 and width 10. Clamping right from left up
// keeps the size from going negative; no bitmap gives an empty region.
Rectangle clipToBitmap(const Rectangle& region, const BitmapData* pixels) {
    if (!pixels)
        return {};
    const double left = std::clamp(region.x, 0.0, double(pixels->width()));
    const double top = std::clamp(region.y, 0.0, double(pixels->height()));
    const double right = std::clamp(region.right(), left, double(pixels->width()));
    const double bottom = std::clamp(region.bottom(), top, double(pixels->height()));
    return {left, top, right - left, bottom - top};
}

double positiveScale(double scale) {
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

} // namespace

// The region is clipped against pixels_, not the moved-from parameter, so pixels_ must stay
// declared before region_.
Texture::Texture(std::shared_ptr<BitmapData> pixels, const Rectangle& region, double scale)
    : pixels_(std::move(pixels)), region_(clipToBitmap(region, pixels_.get())), scale_(positiveScale(scale)) {
}

std::shared_ptr<Texture> Texture::fromBitmapData(std::shared_ptr<BitmapData> data, double scale) {
    if (!data)
        return nullptr;
    // Read before data is moved away in the next statement.
    const Rectangle whole = data->rect();
    return std::make_shared<Texture>(std::move(data), whole, scale);
}

std::shared_ptr<Texture> Texture::fromDisplayObject(const rt::DisplayObject& object, double width,
                                                    double height, const Matrix& matrix, double scale) {
    scale = positiveScale(scale);
    // Rounds up so a fraction is not cut off: 10.2 units at scale 2 give 21 pixels. The minimum of
    // 1 keeps the bitmap from having no size.
    const int w = std::max(1, int(std::ceil(std::max(0.0, width) * scale)));
    const int h = std::max(1, int(std::ceil(std::max(0.0, height) * scale)));
    auto data = std::make_shared<BitmapData>(w, h, true, 0x00000000);
    Matrix placed = matrix;
    placed.scale(scale, scale);
    rt::render::BitmapDrawer::draw(*data, object, placed);
    return fromBitmapData(std::move(data), scale);
}

std::shared_ptr<Texture> Texture::fromTexture(const Texture& parent, const Rectangle& regionUnits) {
    const double s = parent.scale_;
    // Units become bitmap pixels: in a parent at x 100 with scale 2, unit 10 is pixel 120.
    const Rectangle inParent{parent.region_.x + regionUnits.x * s, parent.region_.y + regionUnits.y * s,
                             regionUnits.width * s, regionUnits.height * s};
    // Never reach outside the parent's own region.
    const double left = std::clamp(inParent.x, parent.region_.x, parent.region_.right());
    const double top = std::clamp(inParent.y, parent.region_.y, parent.region_.bottom());
    const double right = std::clamp(inParent.right(), left, parent.region_.right());
    const double bottom = std::clamp(inParent.bottom(), top, parent.region_.bottom());
    return std::make_shared<Texture>(parent.pixels_, Rectangle{left, top, right - left, bottom - top}, s);
}

double Texture::width() const {
    return region_.width / scale_;
}
double Texture::height() const {
    return region_.height / scale_;
}

} // namespace rt::gpu
