/*
 * Saves rendered frames to disk and checks both the picture and the cases where saving must fail.
 * The first test reads the PNG back through SDL_image and compares size and pixels with a known
 * scene. The second checks that a refused save leaves the disk as it was. Both write to a
 * test-output folder below the build directory.
 */
#include "runtime/render/Screenshot.h"

#include "runtime/FontLibrary.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

/// Reads one pixel of a loaded picture as 0xAARRGGBB.
std::uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    // Rows are stepped by pitch, the row length in bytes, which can be more than 4 x width. The
    // surface must be in RGBA32, whose bytes lie in memory as red, green, blue, alpha on any
    // platform.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    const std::uint8_t* p = row + x * 4;
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

TEST(ScreenshotTest, SavesTheCurrentFrameAsPng) {
    auto stage = std::make_shared<rt::Stage>(80, 120);
    auto main = std::make_shared<rt::Sprite>();
    // A main timeline stretched per axis, as the game does for a window of 1.25 x 1.5 design size.
    main->setScaleX(1.25);
    main->setScaleY(1.5);
    auto bar = std::make_shared<rt::Shape>();
    bar->graphics().beginFill(0x3366CC);
    bar->graphics().drawRect(0, 0, 32, 40);
    main->addChild(bar);
    stage->addChild(main);
    rt::render::Renderer renderer(rt::FontLibrary::instance());
    renderer.setBackground(0x102030);

    const auto dir = std::filesystem::path(QUILLFEN_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    const auto file = dir / "screenshot-known-scene.png";
    // A picture left from an earlier run could otherwise pass the checks below.
    std::filesystem::remove(file);
    ASSERT_TRUE(rt::render::Screenshot::save(renderer, *stage, file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may pick another pixel layout, which pixelAt() would misread. The conversion
    // returns a new surface, so both have to be freed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 80);
    EXPECT_EQ(rgba->h, 120);
    EXPECT_EQ(pixelAt(rgba, 10, 10), 0xFF3366CCu);
    // The last pixel inside the bar; column 40 and row 60, checked next, are the first ones
    // outside.
    EXPECT_EQ(pixelAt(rgba, 39, 59), 0xFF3366CCu); // 32 x 40 stretched to 40 x 60
    EXPECT_EQ(pixelAt(rgba, 40, 10), 0xFF102030u);
    EXPECT_EQ(pixelAt(rgba, 10, 60), 0xFF102030u);
    SDL_FreeSurface(rgba);
    // No partly written file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST(ScreenshotTest, RefusesWhatItMustNotWrite) {
    rt::Stage stage(4, 4);
    rt::render::Renderer renderer(rt::FontLibrary::instance());
    const auto dir = std::filesystem::path(QUILLFEN_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    // Another kind of file is never replaced by a picture.
    const auto store = dir / "some-store.json";
    { std::ofstream(store) << "{\"kept\": true}"; }
    // The stream above is a temporary that closes at the end of its statement, so its text is in
    // the file before save() runs.
    EXPECT_FALSE(rt::render::Screenshot::save(renderer, stage, store));
    std::string content;
    std::getline(std::ifstream(store), content);
    EXPECT_EQ(content, "{\"kept\": true}");
    // A folder that does not exist: nothing written, no leftovers.
    const auto missing = std::filesystem::path(QUILLFEN_BINARY_DIR) / "no-such-folder" / "shot.png";
    EXPECT_FALSE(rt::render::Screenshot::save(renderer, stage, missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The extension is accepted in capitals too, and the same renderer still saves after two
    // refusals.
    EXPECT_TRUE(rt::render::Screenshot::save(renderer, stage, dir / "SHOT.PNG"));
}

} // namespace
