/*
 * Copies a canvas into an SDL surface, turning premultiplied pixels into straight ones, and saves
 * that as a PNG. The picture goes to a temporary file first and takes its final name only once it
 * is complete; failures after that first save remove the temporary file.
 */
#include "runtime/render/PngWriter.h"

#include "runtime/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <system_error>

namespace rt::render {

bool PngWriter::write(const std::filesystem::path& path, const Canvas& canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        Log::error("screenshot: nothing to write (empty canvas)");
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, canvas.width(), canvas.height(), 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        Log::error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < canvas.height(); ++y) {
        // The pitch is in bytes and may include padding, so rows are found through it rather than
        // the width.
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<long>(y) * surface->pitch);
        const Pixel* in = canvas.row(y);
        for (int x = 0; x < canvas.width(); ++x) {
            // ABGR8888 packs red lowest, like Pixel; only the alpha is undone.
            const std::uint32_t argb = toArgb(in[x]);
            out[x] = packPixel((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
        }
    }
    SDL_UnlockSurface(surface);

    std::filesystem::path temp = path;
    // Appends to the name itself: shot.png becomes shot.png.part, in the same folder, so the
    // rename need not cross file systems.
    temp += ".part";
    const int saved = IMG_SavePNG(surface, temp.string().c_str());
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (saved != 0) {
        Log::error("screenshot: cannot write " + path.string() + ": " + SDL_GetError());
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Logged before the removal, which overwrites the error code.
        Log::error("screenshot: cannot write " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace rt::render
