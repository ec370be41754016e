/*
 * Turns a library symbol into a texture, returning null when there is no library or the name
 * yields no object. picture prefers ready pixels and otherwise fits the drawing to its measured
 * bounds, while shifted takes the offset from its caller.
 */
#include "game/gpu/LibraryTexture.h"

#include "game/utils/LinkageManager.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/Matrix.h"
#include "runtime/gpu/Texture.h"

namespace game {

std::shared_ptr<rt::gpu::Texture> LibraryTexture::picture(std::string_view linkage) {
    if (!LinkageManager::library())
        return nullptr;
    if (auto pixels = LinkageManager::getBitmapData(linkage))
        return rt::gpu::Texture::fromBitmapData(std::move(pixels));
    auto object = LinkageManager::getDisplayObject(linkage);
    if (!object)
        return nullptr;
    // Bounds may start off the origin: with x -20 and y -30 the matrix moves the drawing by 20 and
    // 30, so nothing is cut off at the left or top.
    const rt::Rectangle bounds = object->getBounds(object.get());
    return rt::gpu::Texture::fromDisplayObject(*object, bounds.width, bounds.height,
                                               rt::Matrix(1, 0, 0, 1, -bounds.x, -bounds.y), SCALE);
}

std::shared_ptr<rt::gpu::Texture> LibraryTexture::shifted(std::string_view linkage, double dx, double dy) {
    if (!LinkageManager::library())
        return nullptr;
    auto object = LinkageManager::getDisplayObject(linkage);
    if (!object)
        return nullptr;
    return rt::gpu::Texture::fromDisplayObject(*object, object->width(), object->height(),
                                               rt::Matrix(1, 0, 0, 1, dx, dy), SCALE);
}

} // namespace game
