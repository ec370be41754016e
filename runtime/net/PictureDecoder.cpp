#include "runtime/net/PictureDecoder.h"

#include "runtime/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace rt {

namespace {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format;
    std::uint32_t width;
    std::uint32_t height;
};

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The first chunk of every PNG is IHDR, and it holds the size.
std::optional<PictureHeader> pngHeader(std::string_view bytes) {
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return PictureHeader{PictureFormat::Png, bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// Walks the segments up to the first start-of-frame, which holds the size.
std::optional<PictureHeader> jpegHeader(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<std::uint8_t>(bytes[0]) != 0xFF ||
        static_cast<std::uint8_t>(bytes[1]) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) != 0xFF)
            return std::nullopt;
        const auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // Markers without a length: TEM and the restart markers.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The image data starts before any frame header: no size to read.
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        const std::size_t length = bigEndian(bytes, at + 2, 2);
        if (length < 2)
            return std::nullopt;
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || at + 9 > bytes.size())
                return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, bigEndian(bytes, at + 7, 2),
                                 bigEndian(bytes, at + 5, 2)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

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
    // The size is checked in the header, before a decoder allocates anything: a few bytes may
    // claim a picture of gigabytes. Only the two formats whose header is read here get decoded.
    auto header = pngHeader(bytes);
    if (!header)
        header = jpegHeader(bytes);
    if (!header) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (header->width == 0 || header->height == 0 || header->width > MAX_SIDE || header->height > MAX_SIDE ||
        std::uint64_t(header->width) * header->height > MAX_PIXELS) {
        error = "picture too large";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    SurfacePtr loaded(header->format == PictureFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream));
    SDL_RWclose(stream);
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    if (loaded->w != static_cast<int>(header->width) || loaded->h != static_cast<int>(header->height)) {
        error = "picture size differs from its header";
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
