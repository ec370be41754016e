// PNG pictures go straight into their bitmaps through libpng; whatever the picture's own
// format, the bitmap must hold what SDL_image (the decoder before it) made of it.

#include "runtime/net/PictureDecoder.h"

#include "runtime/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdint>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

/// A PNG file made by hand, so the test decides every byte: the image stream split over two
/// IDAT chunks, each row under the filter `filterOf(row)` (0 none ... 4 Paeth).
struct PngFile {
    // The tests fill these fields by position in brace lists, so their order is part of how the
    // struct is used.
    int width;
    int height;
    int bitDepth;
    int colorType;                  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    std::vector<std::uint8_t> rows; // unfiltered, without the filter bytes
    std::string palette;            // PLTE
    std::string transparency;       // tRNS
    // A number above 4 is written as the filter byte while the row's data stays unfiltered, which
    // gives a row no decoder can accept. Being a plain function pointer, it takes only lambdas
    // without captures.
    int (*filterOf)(int row) = [](int) { return 0; };

    // Filters every row, compresses the rows as one zlib stream and wraps it in chunks. The order
    // is fixed by PNG: IHDR first, the palette before its transparency, both before the image
    // data, IEND last. Width and height must not be zero, since both are divisors here, and rows
    // must hold exactly height rows of equal length.
    std::string bytes() const {
        // Writes length, type, data and checksum. The length counts the data alone while the CRC
        // covers type and data, which is why the two are joined in body first.
        auto chunk = [](const char* type, const std::string& data) {
            std::string c;
            auto be = [&c](std::uint32_t v) {
                for (int s = 24; s >= 0; s -= 8)
                    c += char((v >> s) & 0xFF);
            };
            be(std::uint32_t(data.size()));
            const std::string body = std::string(type, 4) + data;
            c += body;
            be(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
            return c;
        };
        std::string ihdr;
        for (std::uint32_t v : {std::uint32_t(width), std::uint32_t(height)})
            for (int s = 24; s >= 0; s -= 8)
                ihdr += char((v >> s) & 0xFF);
        // The three zeros select the standard compression method, the standard filter method and
        // no interlacing.
        ihdr += {char(bitDepth), char(colorType), 0, 0, 0};
        // Bytes in a row without its filter byte: 7 x 5 RGBA gives 140 / 5 = 28.
        const std::size_t stride = rows.size() / std::size_t(height);
        // How far back the filters look for the left neighbour, in whole pixels: 28 / 7 = 4 for
        // 8-bit RGBA, 56 / 7 = 8 for 16-bit RGBA. PNG sets it to 1 where a pixel is smaller than a
        // byte, hence the lower bound.
        const std::size_t bpp = std::max<std::size_t>(1, stride / std::size_t(width));
        std::string raw;
        for (int y = 0; y < height; ++y) {
            const int filter = filterOf(y);
            raw += char(filter);
            const std::uint8_t* line = rows.data() + y * stride;
            // Predictions use the unfiltered bytes of the row above, so this points into rows and
            // not into raw. The first row has none, and its upper neighbours count as zero.
            const std::uint8_t* up = y > 0 ? line - stride : nullptr;
            for (std::size_t i = 0; i < stride; ++i) {
                // Left, above and upper left neighbour of the current byte, with zero for those
                // outside the picture.
                const int a = i >= bpp ? line[i - bpp] : 0, b = up ? up[i] : 0,
                          c = up && i >= bpp ? up[i - bpp] : 0;
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Indexed by filter number: none, left, up, average, Paeth. Paeth takes the
                // neighbour nearest to p, and ties go to a, then b, then c, an order the decoder
                // repeats. With a = 10, b = 20 and c = 5, p is 25, the distances are 15, 5 and 20,
                // and b is chosen.
                const int predicted[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
                // The difference is kept modulo 256: 3 under a prediction of 10 is stored as 249,
                // and the decoder gets 3 back by adding 10 with the same wrap.
                raw += char(std::uint8_t(line[i] - (filter <= 4 ? predicted[filter] : 0)));
            }
        }
        // compressBound gives the worst case, and compress then overwrites size with the length
        // really used. Without the resize that follows, zero bytes would trail the stream inside
        // the second IDAT.
        uLongf size = compressBound(uLong(raw.size()));
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                 uLong(raw.size()));
        packed.resize(size);
        // The signature contains no zero byte, so the plain literal keeps all eight bytes.
        std::string file = "\x89PNG\r\n\x1A\n";
        file += chunk("IHDR", ihdr);
        if (!palette.empty())
            file += chunk("PLTE", palette);
        if (!transparency.empty())
            file += chunk("tRNS", transparency);
        // Both chunks carry halves of one zlib stream, not two streams, so a decoder has to
        // continue inflating across the chunk border.
        file += chunk("IDAT", packed.substr(0, packed.size() / 2));
        file += chunk("IDAT", packed.substr(packed.size() / 2));
        file += chunk("IEND", "");
        return file;
    }
};

/// What SDL_image makes of the bytes, as straight RGBA.
std::vector<std::uint8_t> throughSdl(const std::string& bytes) {
    // The final 1 makes SDL_image close the RWops, on failure too. The RWops reads straight from
    // bytes, which therefore has to live through the call. An empty result means that the load
    // failed.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded)
        return {};
    // RGBA32 means the byte order R, G, B, A in memory on any machine, which is what the
    // comparison with the bitmap's bytes needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < rgba->h; ++y) {
        // The pitch may be larger than w * 4 because of padding, so rows are located by pitch and
        // copied one at a time without it.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// Repeatable test bytes: indices 0, 1 and 7 give 0, 37 and 260 modulo 256 = 4. The i / 7 term
// breaks the period of 256 bytes that i * 37 alone would have.
std::vector<std::uint8_t> pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::uint8_t(i * 37 + i / 7);
    return v;
}

TEST(PictureDecoderTest, EveryPngFormatDecodesAsSdlImageDecodedIt) {
    // Five rows let y % 5 use each of the five filters once. The shifted (y + 2) % 5 runs 2, 3, 4,
    // 0, 1, so the up filter falls on the first row, which has nothing above it.
    const int w = 7, h = 5;
    const std::vector<std::pair<std::string, PngFile>> cases = {
        {"RGBA", {w, h, 8, 6, pattern(w * h * 4), {}, {}}},
        {"RGB", {w, h, 8, 2, pattern(w * h * 3), {}, {}}},
        {"RGBA, every row filter", {w, h, 8, 6, pattern(w * h * 4), {}, {}, [](int y) { return y % 5; }}},
        {"RGB, every row filter",
         {w, h, 8, 2, pattern(w * h * 3), {}, {}, [](int y) { return (y + 2) % 5; }}},
        {"grey", {w, h, 8, 0, pattern(w * h), {}, {}}},
        {"grey and alpha", {w, h, 8, 4, pattern(w * h * 2), {}, {}}},
        {"16-bit RGBA", {w, h, 16, 6, pattern(w * h * 8), {}, {}}},
        {"palette with transparency",
         {w, h, 8, 3,
          [&] {
              // Indices are reduced to 0 to 3, since the palette has four colours. Transparency
              // lists only three alphas, 255, 128 and 0, and PNG makes the fourth colour opaque.
              // Both strings hold zero bytes, so they need their explicit lengths.
              auto v = pattern(w * h);
              for (auto& b : v)
                  b %= 4;
              return v;
          }(),
          std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x80\x80\x80", 12),
          std::string("\xFF\x80\x00", 3)}},
    };
    for (const auto& [what, png] : cases) {
        const std::string bytes = png.bytes();
        std::string error;
        const auto data = rt::PictureDecoder::decode(bytes, error);
        ASSERT_NE(data, nullptr) << what << ": " << error;
        EXPECT_EQ(data->width(), w) << what;
        EXPECT_EQ(data->height(), h) << what;
        const std::vector<std::uint8_t> ours(data->pixels().begin(), data->pixels().end());
        EXPECT_EQ(ours, throughSdl(bytes)) << what;
    }
}

TEST(PictureDecoderTest, DamagedAndOversizedPngsAreRefused) {
    const PngFile good{4, 4, 8, 6, pattern(64), {}, {}};
    const std::string bytes = good.bytes();
    std::string error;
    // The cuts fall one byte after the signature, right after IHDR (8 + 25 = 33), and within the
    // last IDAT: 20 bytes are the 12 of IEND, that chunk's 4 checksum bytes and 4 bytes of its
    // data.
    for (std::size_t cut : {std::size_t(9), std::size_t(33), bytes.size() - 20}) {
        // Cleared each round, or the message of an earlier failure would satisfy the check below.
        error.clear();
        EXPECT_EQ(rt::PictureDecoder::decode(bytes.substr(0, cut), error), nullptr) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
    // A row under a filter that does not exist.
    const PngFile badFilter{4, 4, 8, 6, pattern(64), {}, {}, [](int y) { return y == 2 ? 9 : 0; }};
    error.clear();
    EXPECT_EQ(rt::PictureDecoder::decode(badFilter.bytes(), error), nullptr);
    EXPECT_FALSE(error.empty());
    // Declared far larger than its data: refused before a buffer of that size is made.
    PngFile huge{rt::PictureDecoder::MAX_SIDE + 1,
                 1,
                 8,
                 6,
                 pattern(std::size_t(rt::PictureDecoder::MAX_SIDE + 1) * 4),
                 {},
                 {}};
    error.clear();
    EXPECT_EQ(rt::PictureDecoder::decode(huge.bytes(), error), nullptr);
    EXPECT_EQ(error, "picture too large");
}

TEST(PictureDecoderTest, PicturesDecodeSideBySideOnSeveralThreads) {
    const PngFile png{64, 48, 8, 6, pattern(64 * 48 * 4), {}, {}};
    const std::string bytes = png.bytes();
    // Futures from std::async wait in their destructors. Declared after bytes, they are destroyed
    // before it, so no thread reads it too late.
    std::vector<std::future<std::vector<std::uint8_t>>> decodes;
    for (int i = 0; i < 6; ++i)
        decodes.push_back(std::async(std::launch::async, [&bytes] {
            std::string error;
            const auto data = rt::PictureDecoder::decode(bytes, error);
            return data ? std::vector<std::uint8_t>(data->pixels().begin(), data->pixels().end())
                        : std::vector<std::uint8_t>{};
        }));
    // For 8-bit RGBA the unfiltered rows already are the expected pixels, so SDL_image is not
    // needed as a reference. A failed decode returns an empty vector and shows up as a mismatch.
    for (auto& decode : decodes)
        EXPECT_EQ(decode.get(), png.rows);
}

using rt::PictureDecoder;

// Writes the lowest bytes of the value, highest first, and drops what does not fit: 30000 in two
// bytes is 0x75 0x30.
std::string bigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// The same with the lowest byte first: 30000 in four bytes is 0x30 0x75 0x00 0x00.
std::string littleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Signature and IHDR only: what a decoder would read before allocating the pixels.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // IHDR holds 13 bytes: two sizes of four and five single settings. The checksum is written as
    // zero and not computed, so a test that expects "picture too large" also needs the size to be
    // judged before the checksum.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) +
           bigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

// Start of image, an APP0 segment to walk past, then a baseline frame header.
std::string jpegHeader(std::uint32_t width, std::uint32_t height) {
    // JPEG segment lengths include their own two bytes: 16 covers the 14 bytes of JFIF data, and
    // 11 covers precision, height, width and one component. The frame header stores height before
    // width.
    return std::string("\xFF\xD8\xFF\xE0", 4) + bigEndian(16, 2) +
           std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) + std::string("\xFF\xC0", 2) +
           bigEndian(11, 2) + "\x08" + bigEndian(height, 2) + bigEndian(width, 2) +
           std::string("\x01\x01\x11\x00", 4);
}

// 70 bytes: a BMP file header and info header claiming 30000 x 30000 at 32 bits.
std::string bmpHeader() {
    // The pixel offset 54 is the 14 byte file header plus the 40 byte info header. The resize adds
    // 16 zero bytes, so the length agrees with the 70 declared here.
    std::string out = "BM" + littleEndian(70, 4) + littleEndian(0, 4) + littleEndian(54, 4);
    out += littleEndian(40, 4) + littleEndian(30000, 4) + littleEndian(30000, 4) + littleEndian(1, 2) +
           littleEndian(32, 2) + littleEndian(0, 4) + littleEndian(0, 4) + littleEndian(2835, 4) +
           littleEndian(2835, 4) + littleEndian(0, 4) + littleEndian(0, 4);
    out.resize(70, '\0');
    return out;
}

// A file that cannot be opened gives an empty string, so the failure appears in the decoder's
// result. Binary mode keeps line-end bytes in the picture untouched.
std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string jpegOf(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    // A memory RWops cannot grow, so a picture that needs more than 64 KiB fails to save and the
    // function returns an empty string.
    std::string bytes(64 * 1024, '\0');
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = IMG_SaveJPG_RW(surface, out, 0, 90) == 0;
    // The write position is the length of the JPEG and has to be read before the close. The 0 in
    // the save call keeps the RWops open for this.
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return saved ? bytes : std::string();
}

TEST(PictureDecoderTest, RefusesOtherFormatsAndOversizedHeadersBeforeDecoding) {
    // The exact message tells the two refusals apart. A lone PNG signature and a JPEG whose scan
    // starts before any frame header state no size and count as no picture, while a PNG with a
    // side of zero falls under the size error. The two rows of too many pixels declare 25 and 32
    // million.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"BMP header claiming 30000 x 30000", bmpHeader(), "not a PNG or JPEG picture"},
        {"SVG of 8000 x 8000",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="8000" height="8000"><rect width="1" height="1"/></svg>)",
         "not a PNG or JPEG picture"},
        {"GIF", "GIF89a\x10\x00\x10\x00\x00\x00\x00;", "not a PNG or JPEG picture"},
        {"PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), "not a PNG or JPEG picture"},
        {"JPEG without a frame header", std::string("\xFF\xD8\xFF\xDA\x00\x08", 6),
         "not a PNG or JPEG picture"},
        {"PNG 30000 x 30000", pngHeader(30000, 30000), "picture too large"},
        {"PNG too wide", pngHeader(PictureDecoder::MAX_SIDE + 1, 1), "picture too large"},
        {"PNG of too many pixels", pngHeader(5000, 5000), "picture too large"},
        {"PNG of no pixels", pngHeader(0, 10), "picture too large"},
        {"JPEG 30000 x 30000", jpegHeader(30000, 30000), "picture too large"},
        {"JPEG of too many pixels", jpegHeader(8000, 4000), "picture too large"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(PictureDecoder::decode(c.bytes, error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(PictureDecoderTest, DecodesPngAndJpeg) {
    std::string error;
    const auto png =
        PictureDecoder::decode(fileBytes(std::string(QUILLFEN_TEST_DATA) + "/net/picture.png"), error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), 3);
    EXPECT_EQ(png->height(), 2);

    const std::string jpegBytes = jpegOf(5, 4);
    ASSERT_FALSE(jpegBytes.empty()) << IMG_GetError();
    const auto jpeg = PictureDecoder::decode(jpegBytes, error);
    ASSERT_TRUE(jpeg) << error;
    // Only the size is compared, since JPEG is lossy and the fill colour need not come back
    // exactly.
    EXPECT_EQ(jpeg->width(), 5);
    EXPECT_EQ(jpeg->height(), 4);

    // A header within the limits but no picture after it fails in the decoder, cleanly.
    EXPECT_EQ(PictureDecoder::decode(pngHeader(16, 16), error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
