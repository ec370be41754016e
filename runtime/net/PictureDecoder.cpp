#include "runtime/net/PictureDecoder.h"

#include "runtime/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <limits>

namespace rt {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::shared_ptr<BitmapData> toBitmapData(SDL_Surface& loaded, std::string& error) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(&loaded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    auto data = std::make_shared<BitmapData>(rgba->w, rgba->h, true, 0);
    if (SDL_MUSTLOCK(rgba.get()))
        SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    auto target = data->pixels();
    for (int row = 0; row < rgba->h; ++row)
        std::copy_n(source + std::size_t(row) * std::size_t(rgba->pitch), data->stride(),
                    target.data() + std::size_t(row) * data->stride());
    if (SDL_MUSTLOCK(rgba.get()))
        SDL_UnlockSurface(rgba.get());
    data->touch();
    return data;
}
} // namespace

std::shared_ptr<BitmapData> PictureDecoder::decode(std::string_view bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "no picture data";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr loaded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > MAX_SIDE || loaded->h > MAX_SIDE) {
        error = "picture too large";
        return nullptr;
    }
    return toBitmapData(*loaded, error);
}

std::shared_ptr<BitmapData> PictureDecoder::decodeFile(const std::filesystem::path& file,
                                                       std::string& error) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    return toBitmapData(*loaded, error);
}

} // namespace rt
