#include "runtime/net/PictureDecoder.h"

#include "runtime/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <libdeflate.h>
#include <limits>
#include <mutex>
#include <optional>
#include <png.h>
#include <vector>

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

bool isPng(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 &&
           std::equal(kSignature, kSignature + 8, bytes.begin(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

/// The libpng reader of one picture, freed however the decoding ends. libpng reports errors by
/// a long jump; nothing with a destructor may live between the jump and its target, so what
/// the reading builds lives in the reader, and the steps that can fail run in `read` alone.
class PngReader final {
public:
    PngReader(std::string_view bytes, std::string& error) : bytes_(bytes), error_(error) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    /// Decodes into a bitmap made by `make(width, height)` (null refuses the size).
    template <class Make> std::shared_ptr<BitmapData> read(Make&& make) {
        if (!png_ || !info_) {
            error_ = "out of memory";
            return nullptr;
        }
        if (setjmp(png_jmpbuf(png_)))
            return nullptr;
        png_set_read_fn(png_, this, onRead);
        // The chunk checksums guard against damage in transit, not against bad input (every
        // length is checked anyway): the pixels are read without summing every byte twice.
        png_set_crc_action(png_, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_read_info(png_, info_);
        const png_uint_32 width = png_get_image_width(png_, info_),
                          height = png_get_image_height(png_, info_);
        data_ = make(width, height);
        if (!data_)
            return nullptr;
        // Whatever the picture's own format: 8-bit straight RGBA.
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        if (png_get_rowbytes(png_, info_) != data_->stride()) {
            error_ = "unsupported picture format";
            return nullptr;
        }
        rows_.resize(height);
        std::uint8_t* pixels = data_->pixels().data();
        for (png_uint_32 y = 0; y < height; ++y)
            rows_[y] = pixels + std::size_t(y) * data_->stride();
        png_read_image(png_, rows_.data());
        png_read_end(png_, nullptr);
        data_->touch();
        return std::move(data_);
    }

private:
    static void onError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngReader*>(png_get_error_ptr(png));
        self->error_ = message ? message : "damaged picture";
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}
    static void onRead(png_structp png, png_bytep out, png_size_t length) {
        auto* self = static_cast<PngReader*>(png_get_io_ptr(png));
        if (length > self->bytes_.size() - self->offset_)
            png_error(png, "the picture ends early");
        std::copy_n(self->bytes_.data() + self->offset_, length, out);
        self->offset_ += length;
    }

    std::string_view bytes_;
    std::size_t offset_ = 0;
    std::string& error_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::shared_ptr<BitmapData> data_;
    std::vector<png_bytep> rows_;
};

/// The PNGs the bundle packer writes, and most others: 8-bit RGBA or RGB, not interlaced. The
/// whole image stream is inflated at once (libdeflate, several times faster than zlib's
/// streaming) into the buffer that becomes the bitmap's pixels, and the rows are unfiltered in
/// place, each moved down over the filter bytes before it: one buffer, no copy. Empty when the
/// picture is of another kind (libpng reads those); null with `error` for a damaged one.
std::optional<std::shared_ptr<BitmapData>> decodeSimplePng(std::string_view bytes, int maxSide,
                                                           std::string& error) {
    auto be32 = [&bytes](std::size_t at) {
        return std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24 |
               std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               std::uint32_t(static_cast<unsigned char>(bytes[at + 3]));
    };
    // IHDR comes first: 8 bytes of signature, length and type, then 13 bytes of header.
    if (bytes.size() < 33 || be32(8) != 13 || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t width = be32(16), height = be32(20);
    const auto depth = static_cast<unsigned char>(bytes[24]), colour = static_cast<unsigned char>(bytes[25]);
    const auto interlace = static_cast<unsigned char>(bytes[28]);
    if (depth != 8 || (colour != 6 && colour != 2) || interlace != 0 || bytes[26] != 0 || bytes[27] != 0)
        return std::nullopt;
    if (width == 0 || height == 0 || width > std::uint32_t(maxSide) || height > std::uint32_t(maxSide) ||
        width > (1u << 24) || height > (1u << 24)) {
        error = "picture too large";
        return nullptr;
    }
    // The image stream, gathered from its chunks (small: the pictures compress well). Chunks
    // of other kinds carry nothing these pictures need, a palette least of all.
    std::string stream;
    bool ended = false;
    for (std::size_t at = 33; !ended;) {
        if (bytes.size() - at < 12) {
            error = "the picture ends early";
            return nullptr;
        }
        const std::uint32_t length = be32(at);
        if (length > bytes.size() - at - 12) {
            error = "the picture ends early";
            return nullptr;
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IDAT")
            stream.append(bytes.substr(at + 8, length));
        ended = type == "IEND";
        at += 12 + std::size_t(length);
    }
    const std::size_t channels = colour == 6 ? 4 : 3;
    const std::size_t inRow = std::size_t(width) * channels, outRow = std::size_t(width) * 4;
    std::vector<std::uint8_t> pixels(std::size_t(height) * (std::max(inRow, outRow) + 1));
    const std::size_t expected = std::size_t(height) * (inRow + 1);
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t got = 0;
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), pixels.data(), expected,
                                   &got) != LIBDEFLATE_SUCCESS ||
        got != expected) {
        error = "damaged picture data";
        return nullptr;
    }
    // Row y lies at y * (inRow + 1) behind its filter byte and goes to y * outRow (never
    // later), unfiltered against the row above in its final place. RGB rows are widened to
    // RGBA from their ends, bottom row first, once every row is unfiltered.
    const std::size_t bpp = channels;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t filter = pixels[y * (inRow + 1)];
        const std::uint8_t* in = pixels.data() + y * (inRow + 1) + 1;
        std::uint8_t* out = pixels.data() + y * inRow;
        const std::uint8_t* up = y > 0 ? out - inRow : nullptr;
        switch (filter) {
        case 0:
            std::memmove(out, in, inRow);
            break;
        case 1:
            for (std::size_t i = 0; i < inRow; ++i)
                out[i] = std::uint8_t(in[i] + (i >= bpp ? out[i - bpp] : 0));
            break;
        case 2:
            for (std::size_t i = 0; i < inRow; ++i)
                out[i] = std::uint8_t(in[i] + (up ? up[i] : 0));
            break;
        case 3:
            for (std::size_t i = 0; i < inRow; ++i)
                out[i] = std::uint8_t(in[i] + ((i >= bpp ? out[i - bpp] : 0) + (up ? up[i] : 0)) / 2);
            break;
        case 4:
            for (std::size_t i = 0; i < inRow; ++i) {
                const int a = i >= bpp ? out[i - bpp] : 0, b = up ? up[i] : 0,
                          c = (up && i >= bpp) ? up[i - bpp] : 0;
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                out[i] = std::uint8_t(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
            }
            break;
        default:
            error = "damaged picture data";
            return nullptr;
        }
    }
    if (channels == 3) {
        for (std::size_t p = std::size_t(width) * height; p-- > 0;) {
            pixels[p * 4 + 3] = 255;
            pixels[p * 4 + 2] = pixels[p * 3 + 2];
            pixels[p * 4 + 1] = pixels[p * 3 + 1];
            pixels[p * 4] = pixels[p * 3];
        }
    }
    pixels.resize(std::size_t(height) * outRow);
    auto data = std::make_shared<BitmapData>(int(width), int(height), std::move(pixels));
    data->touch();
    return data;
}

/// PNG straight into the bitmap's own rows: no intermediate surface, no second copy. Safe to
/// run on several threads at once (one picture each).
std::shared_ptr<BitmapData> decodePng(std::string_view bytes, int maxSide, std::string& error) {
    PngReader reader(bytes, error);
    return reader.read(
        [maxSide, &error](png_uint_32 width, png_uint_32 height) -> std::shared_ptr<BitmapData> {
            if (width == 0 || height == 0 || width > png_uint_32(maxSide) || height > png_uint_32(maxSide)) {
                error = "picture too large";
                return nullptr;
            }
            return std::make_shared<BitmapData>(int(width), int(height), true, 0);
        });
}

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

/// Any other format SDL_image reads (JPEG above all), or JPEG alone. SDL_image loads its format
/// libraries on first use, which is not safe from two threads: one picture at a time.
std::shared_ptr<BitmapData> decodeOther(std::string_view bytes, int maxSide, bool jpegOnly,
                                        std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "picture too large";
        return nullptr;
    }
    static std::mutex sdlImage;
    const std::lock_guard lock(sdlImage);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    SurfacePtr loaded(jpegOnly ? IMG_LoadJPG_RW(stream) : IMG_Load_RW(stream, 0));
    SDL_RWclose(stream);
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > maxSide || loaded->h > maxSide) {
        error = "picture too large";
        return nullptr;
    }
    return toBitmapData(*loaded, error);
}

std::shared_ptr<BitmapData> decodeBytes(std::string_view bytes, int maxSide, std::string& error) {
    if (bytes.empty()) {
        error = "no picture data";
        return nullptr;
    }
    if (!isPng(bytes))
        return decodeOther(bytes, maxSide, false, error);
    if (auto simple = decodeSimplePng(bytes, maxSide, error))
        return *simple;
    return decodePng(bytes, maxSide, error);
}

} // namespace

std::shared_ptr<BitmapData> PictureDecoder::decode(std::string_view bytes, std::string& error) {
    // The size is checked in the header, before a decoder allocates anything: a few bytes may
    // claim a picture of gigabytes. Only the two formats whose header is read here get decoded.
    auto header = pngHeader(bytes);
    if (!header)
        header = jpegHeader(bytes);
    if (!header) {
        error = bytes.empty() ? "no picture data" : "not a PNG or JPEG picture";
        return nullptr;
    }
    if (header->width == 0 || header->height == 0 || header->width > MAX_SIDE || header->height > MAX_SIDE ||
        std::uint64_t(header->width) * header->height > MAX_PIXELS) {
        error = "picture too large";
        return nullptr;
    }
    auto picture = header->format == PictureFormat::Png ? decodeBytes(bytes, MAX_SIDE, error)
                                                        : decodeOther(bytes, MAX_SIDE, true, error);
    if (picture && (picture->width() != static_cast<int>(header->width) ||
                    picture->height() != static_cast<int>(header->height))) {
        error = "picture size differs from its header";
        return nullptr;
    }
    return picture;
}

std::shared_ptr<BitmapData> PictureDecoder::decodeFile(const std::filesystem::path& file,
                                                       std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!in || ec) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    std::string bytes(std::size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    // The app's own art: any size the format allows.
    return decodeBytes(bytes, std::numeric_limits<int>::max(), error);
}

} // namespace rt
