#include "runtime/net/PictureDecoder.h"

#include "runtime/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <fstream>
#include <limits>
#include <mutex>
#include <png.h>
#include <vector>

namespace rt {

namespace {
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

/// Any other format SDL_image reads (JPEG above all). SDL_image loads its format libraries on
/// first use, which is not safe from two threads: one picture at a time.
std::shared_ptr<BitmapData> decodeOther(std::string_view bytes, int maxSide, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "picture too large";
        return nullptr;
    }
    static std::mutex sdlImage;
    const std::lock_guard lock(sdlImage);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr loaded(stream ? IMG_Load_RW(stream, 1) : nullptr);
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
    return isPng(bytes) ? decodePng(bytes, maxSide, error) : decodeOther(bytes, maxSide, error);
}

} // namespace

std::shared_ptr<BitmapData> PictureDecoder::decode(std::string_view bytes, std::string& error) {
    return decodeBytes(bytes, MAX_SIDE, error);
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
