#include "runtime/net/PictureDecoder.h"

#include "runtime/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using rt::PictureDecoder;

std::string bigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

std::string littleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Signature and IHDR only: what a decoder would read before allocating the pixels.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) +
           bigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

// Start of image, an APP0 segment to walk past, then a baseline frame header.
std::string jpegHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\xFF\xD8\xFF\xE0", 4) + bigEndian(16, 2) +
           std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) + std::string("\xFF\xC0", 2) +
           bigEndian(11, 2) + "\x08" + bigEndian(height, 2) + bigEndian(width, 2) +
           std::string("\x01\x01\x11\x00", 4);
}

// 70 bytes: a BMP file header and info header claiming 30000 x 30000 at 32 bits.
std::string bmpHeader() {
    std::string out = "BM" + littleEndian(70, 4) + littleEndian(0, 4) + littleEndian(54, 4);
    out += littleEndian(40, 4) + littleEndian(30000, 4) + littleEndian(30000, 4) + littleEndian(1, 2) +
           littleEndian(32, 2) + littleEndian(0, 4) + littleEndian(0, 4) + littleEndian(2835, 4) +
           littleEndian(2835, 4) + littleEndian(0, 4) + littleEndian(0, 4);
    out.resize(70, '\0');
    return out;
}

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string jpegOf(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    std::string bytes(64 * 1024, '\0');
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = IMG_SaveJPG_RW(surface, out, 0, 90) == 0;
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return saved ? bytes : std::string();
}

TEST(PictureDecoderTest, RefusesOtherFormatsAndOversizedHeadersBeforeDecoding) {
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
    EXPECT_EQ(jpeg->width(), 5);
    EXPECT_EQ(jpeg->height(), 4);

    // A header within the limits but no picture after it fails in the decoder, cleanly.
    EXPECT_EQ(PictureDecoder::decode(pngHeader(16, 16), error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
