/*
 * Forwards to one Renderer, built on the first draw with the shared font library and reused by
 * later draws.
 */
#include "runtime/render/BitmapDrawer.h"

#include "runtime/FontLibrary.h"
#include "runtime/render/Renderer.h"

namespace rt::render {

void BitmapDrawer::draw(BitmapData& target, const DisplayObject& source, const Matrix& matrix) {
    static Renderer renderer(FontLibrary::instance());
    renderer.drawToBitmap(target, source, matrix);
}

} // namespace rt::render
