/*
 * Follows a bundle from its JSON source through the packer into a zip, and through the reader and
 * loader to a Bundle whose clips are placed, played and drawn. The cases for good input start from
 * packedTestBundle, which waits one turn of the loop for the conversion, and then make timelines
 * or symbols by name. The cases for bad input write faulty sources or archives into the fixture's
 * data folder and check the refusal together with a fragment of its message. The expected sizes
 * and positions come from the test source, at two atlas pixels per GPU unit.
 */
#include "runtime/gpu/Bundle.h"

#include "runtime/BitmapData.h"
#include "runtime/Event.h"
#include "runtime/Stage.h"
#include "runtime/gpu/BundleLoader.h"
#include "runtime/gpu/BundlePacker.h"
#include "runtime/gpu/BundleReader.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuRenderer.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/Texture.h"
#include "runtime/render/Canvas.h"
#include "tests/runtime/RuntimeFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>
#include <zip.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using rt::gpu::Bundle;
using rt::gpu::BundleLoader;
using rt::gpu::BundlePacker;
using rt::gpu::BundleReader;
using rt::gpu::GpuClip;
using rt::gpu::GpuImage;
using rt::gpu::GpuLayer;
using rt::gpu::GpuQuad;

const fs::path kTestSource = fs::path(QUILLFEN_TEST_DATA) / "bundles" / "test.bundle.json";

// Writes the bytes as they are, without changing line ends. The folder must exist, as a failed
// open is not reported. The stream is closed on return, so the file can be read straight after the
// call.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

/// A zip of the given entries, for archives the packer would never write.
void writeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int code = 0;
    zip_t* zip = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // An ASSERT leaves only this helper, not the test that called it; the test goes on with the
    // failure recorded.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument tells libzip not to free the buffer. It does not copy the bytes either
        // but reads them in zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        // Once added, the source belongs to the archive and must not be freed here.
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, 0), 0);
    }
    // The archive is written to disk only here.
    ASSERT_EQ(zip_close(zip), 0);
}

/// A 4 x 4 opaque white PNG.
std::string tinyPng(const fs::path& folder) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // With every bit set the colour is opaque white whatever the order of the channels.
    SDL_FillRect(surface, nullptr, 0xFFFFFFFF);
    const fs::path file = folder / "tiny.png";
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    // Reads the saved picture back as raw bytes, to be put into an archive as an entry.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BundleTest : public rt::testing::RuntimeFixture {
protected:
    /// Packs the test bundle and converts it through a loader that nobody keeps.
    std::shared_ptr<Bundle> packedTestBundle() {
        const fs::path archive = dataFolder() / "test.zip";
        std::string error;
        EXPECT_TRUE(BundlePacker::pack(kTestSource, archive, error)) << error;
        std::shared_ptr<Bundle> bundle;
        auto loader = BundleLoader::create();
        // The listener is stored in the loader, so holding the loader by a shared pointer would be
        // a cycle. The lock is used without a check because the loader is alive while it sends its
        // own event.
        std::weak_ptr<BundleLoader> weak = loader;
        loader->addEventListener(rt::Event::COMPLETE,
                                 [&bundle, weak](rt::Event&) { bundle = weak.lock()->bundle(); });
        loader->load(archive);
        // Drops the only pointer held here before the work is done, so a loader that is loading
        // must keep itself alive until its event has gone out.
        loader.reset();
        EXPECT_EQ(bundle, nullptr) << "the conversion must complete on a later turn";
        // Runs the turn that completes the conversion. If it failed, the result is still null,
        // which is why callers check it first.
        advance(1ms);
        return bundle;
    }
};

TEST_F(BundleTest, ThePackedTestBundleHoldsItsTimelinesSymbolsAndImages) {
    const auto bundle = packedTestBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->timelineNames(), std::vector<std::string>{"res"});
    EXPECT_EQ(bundle->linkageNames(), std::vector<std::string>{"Res_test_walker"});
    EXPECT_EQ(bundle->textureNames(),
              (std::vector<std::string>{"art_blue_dot", "art_green_bar", "art_red_box", "box_left"}));

    // Sizes in GPU units at two pixels per unit, and the colours drawn into the atlas.
    struct Picture {
        const char* name;
        double width, height;
        double u, v; // a point inside, in units
        std::uint32_t argb;
    };
    const Picture pictures[] = {
        {"art_red_box", 40, 20, 20, 10, 0xFFFF0000},
        {"box_left", 20, 20, 10, 10, 0xFFFF0000},
        {"art_blue_dot", 20, 20, 10, 10, 0xFF0000FF},
        {"art_blue_dot", 20, 20, 1, 1, 0x00000000}, // outside the circle
        {"art_green_bar", 10, 50, 5, 25, 0xFF00FF00},
    };
    for (const auto& p : pictures) {
        const auto texture = bundle->texture(p.name);
        ASSERT_NE(texture, nullptr) << p.name;
        EXPECT_DOUBLE_EQ(texture->width(), p.width) << p.name;
        EXPECT_DOUBLE_EQ(texture->height(), p.height) << p.name;
        const auto& region = texture->region();
        // The region is in atlas pixels and the point in units, so the point is doubled: for the
        // green bar (5, 25) becomes an offset of (10, 50) from the corner of its region.
        const std::uint32_t pixel =
            texture->bitmapData()->getPixel32(int(region.x + p.u * 2), int(region.y + p.v * 2));
        // A fully transparent pixel counts as 0 whatever colour bits it carries, so the point
        // outside the circle can be compared with a plain zero.
        EXPECT_EQ(pixel >> 24 == 0 ? 0u : pixel, p.argb) << p.name;
    }
}

TEST_F(BundleTest, ATimelineClipExposesItsNamedChildrenAsPlaced) {
    const auto bundle = packedTestBundle();
    ASSERT_NE(bundle, nullptr);
    const auto res = bundle->createTimeline("res");
    ASSERT_NE(res, nullptr);
    // A name the bundle has no timeline for gives null.
    EXPECT_EQ(bundle->createTimeline("pet"), nullptr);

    const auto bg = res->getChildByName<GpuQuad>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->color(), 0x336699u);
    EXPECT_FALSE(bg->touchable());

    const auto area = res->getChildByName<GpuClip>("area");
    ASSERT_NE(area, nullptr);
    const auto rect = area->getChildByName<GpuImage>("rect");
    ASSERT_NE(rect, nullptr);
    EXPECT_FALSE(rect->touchable());
    // Measured in the space of the timeline, so the position includes where both the area and the
    // picture inside it were placed.
    const auto walls = rect->getBounds(res.get());
    EXPECT_EQ(walls, (rt::Rectangle{100, 100, 20, 20}));

    // The door stops on frame 1 (closed); frame 2 shows the dot, its centre at (20, 10).
    const auto door = area->getChildByName<GpuClip>("door");
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->isPlaying());
    // The children of both frames exist and can be found by name at the same time; onFrame tells
    // which of them the current frame shows.
    EXPECT_TRUE(door->getChildByName("closed")->onFrame());
    EXPECT_FALSE(door->getChildByName("open")->onFrame());
    door->gotoAndPlay(2);
    door->advance(); // loops to frame 1, a stop
    EXPECT_EQ(door->currentFrame(), 1);
    door->gotoAndStop(2);
    // The dot is 20 wide and high around (20, 10), so its box starts at (20 - 10, 10 - 10) = (10,
    // 0).
    EXPECT_EQ(door->getChildByName("open")->getBounds(door.get()), (rt::Rectangle{10, 0, 20, 20}));
    // The same box seen from the timeline: the door lies 300 to the right and 400 down, which
    // turns (10, 0) into (310, 400).
    EXPECT_EQ(door->getBounds(res.get()), (rt::Rectangle{310, 400, 20, 20}));

    // The walker was placed stopped; its walk moves and turns the body by keys.
    const auto walker = area->getChildByName<GpuClip>("walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_FALSE(walker->isPlaying());
    // Selecting a sequence by name is what makes the stopped walker move on the calls to advance
    // that follow; an unknown name would end the test here.
    ASSERT_TRUE(walker->setSequence("walk"));
    for (int i = 0; i < 3; ++i)
        walker->advance();
    const auto body = walker->getChildByName("body");
    EXPECT_DOUBLE_EQ(body->x(), 30);
    // The rotation is in radians, so this is a quarter turn.
    EXPECT_DOUBLE_EQ(body->rotation(), std::numbers::pi / 2);
}

TEST_F(BundleTest, AClipIsDrawnWhereItsBoundsSay) {
    const auto bundle = packedTestBundle();
    ASSERT_NE(bundle, nullptr);
    auto stage = std::make_shared<rt::Stage>(640, 960);
    auto layer = std::make_shared<GpuLayer>(
        stage, [] { return std::make_shared<rt::gpu::GpuSprite>(); }, rt::Rectangle{0, 0, 640, 960});
    // The layer's root is used only after the start and one turn of the loop; the clip is added to
    // it after that.
    layer->start();
    advance(1ms);
    const auto res = bundle->createTimeline("res");
    layer->root()->addChild(res);
    const auto door = res->getChildByName<GpuClip>("area")->getChildByName<GpuClip>("door");
    // On its first frame the door would show the closed picture, so it is put on the frame with
    // the dot before drawing.
    door->gotoAndStop(2);
    rt::render::Canvas canvas(640, 960);
    rt::gpu::GpuRenderer renderer;
    renderer.drawLayer(canvas, *layer);
    // The blue dot of the open door: its box is (310, 400)-(330, 420); around it the background.
    EXPECT_EQ(canvas.argb(320, 410), 0xFF0000FFu);
    // Inside the dot's box but outside the circle: (311, 401) is 9 units away from the centre both
    // ways, about 12.7 in all, against a radius of 10. The background must show through.
    EXPECT_EQ(canvas.argb(311, 401), 0xFF336699u);
    EXPECT_EQ(canvas.argb(110, 110), 0xFFFF0000u); // the walls' picture
}

TEST_F(BundleTest, ASymbolIsMadeByItsLinkageName) {
    const auto bundle = packedTestBundle();
    ASSERT_NE(bundle, nullptr);
    // Looked up by linkage name, the one a symbol is exported under, and not by the name of a
    // timeline.
    const auto walker = bundle->createSymbol("Res_test_walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->totalFrames(), 6);
    EXPECT_TRUE(walker->hasSequence("stay"));
    EXPECT_NE(walker->getChildByName("head"), nullptr);
    EXPECT_EQ(bundle->createSymbol("Res_missing"), nullptr);
    // A clip keeps its textures after the bundle lets go of everything else.
    const auto head = walker->getChildByName<GpuImage>("head");
    ASSERT_TRUE(head && head->texture());
    EXPECT_FALSE(head->texture()->isDisposed());
    // Disposing of the bundle disposes of its textures even while a clip still refers to them, so
    // the bundle must not be disposed of before its clips are done with.
    bundle->dispose();
    EXPECT_TRUE(head->texture()->isDisposed());
}

TEST_F(BundleTest, ArchivesThatCannotBeConvertedReportIoError) {
    struct Case {
        const char* what;
        std::function<void(BundleLoader&)> load;
    };
    const Case cases[] = {
        {"not a zip", [](BundleLoader& l) { l.loadBytes("this is no archive"); }},
        {"no such file", [this](BundleLoader& l) { l.load(dataFolder() / "missing.zip"); }},
    };
    for (const auto& c : cases) {
        auto loader = BundleLoader::create();
        int completes = 0, errors = 0;
        loader->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
        loader->addEventListener(rt::Event::IO_ERROR, [&](rt::Event&) { ++errors; });
        c.load(*loader);
        // Even input that is bound to fail leaves the loader loading at first; the error is
        // reported on a later turn and not from within the call.
        EXPECT_TRUE(loader->isLoading());
        advance(1ms);
        EXPECT_EQ(completes, 0) << c.what;
        EXPECT_EQ(errors, 1) << c.what;
        // The event is joined by a text that says what went wrong, and the bundle stays null.
        EXPECT_FALSE(loader->error().empty()) << c.what;
        EXPECT_EQ(loader->bundle(), nullptr) << c.what;
    }
}

TEST_F(BundleTest, TheReaderRefusesFaultyDescriptions) {
    const std::string png = tinyPng(dataFolder());
    // The part shared by all descriptions, without its outer braces; these are added below
    // together with the symbols. It declares one image, "dot", that fills the 4 x 4 atlas, so the
    // symbols are the only thing that can be at fault.
    const std::string head = R"("format": "timeline-bundle", "version": 1, "atlases": [{"file": "a.png"}],
        "images": {"dot": {"atlas": 0, "rect": [0, 0, 4, 4]}})";
    struct Case {
        const char* what;
        std::string symbols;
        const char* expected;
    };
    // Each case breaks one rule. The span [1, 3] runs past a symbol of 2 frames, the sequence [3,
    // 2] ends before it starts, and the keys at 3 and then 2 go backwards. The last text is a
    // piece of the message that must come back.
    const Case cases[] = {
        {"a loop of symbols", R"("a": {"children": [{"sym": "b"}]}, "b": {"children": [{"sym": "a"}]})",
         "itself"},
        {"an unknown image", R"("a": {"children": [{"img": "nothing"}]})", "unknown image"},
        {"a span beyond the frames", R"("a": {"frames": 2, "children": [{"img": "dot", "span": [1, 3]}]})",
         "span"},
        {"a sequence that ends first", R"("a": {"frames": 4, "sequences": {"s": [3, 2]}})", "ends before"},
        {"keys out of order",
         R"("a": {"frames": 4, "children": [{"img": "dot", "keys": [[3, {}], [2, {}]]}]})", "frame order"},
        {"a misspelt key", R"("a": {"children": [{"img": "dot", "alpah": 1}]})", "alpah"},
        {"two kinds at once", R"("a": {"children": [{"img": "dot", "quad": [1, 1]}]})", "exactly one"},
        {"a linkage used twice", R"("a": {"linkage": "L"}, "b": {"linkage": "L"})", "twice"},
    };
    for (const auto& c : cases) {
        // The same file is used for every case; writeZip truncates it, so no entry of the case
        // before is left.
        const fs::path file = dataFolder() / "bad.zip";
        writeZip(file,
                 {{"bundle.json", "{" + head + R"(, "symbols": {)" + c.symbols + "}}"}, {"a.png", png}});
        std::string error;
        EXPECT_EQ(BundleReader::readFile(file, error), nullptr) << c.what;
        // Checking the message as well makes sure that the archive was refused for the reason
        // meant and not for another fault.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }

    // Outside the atlas, a missing picture, another format.
    const std::pair<std::string, const char*> documents[] = {
        {R"({"format": "timeline-bundle", "version": 1, "atlases": [{"file": "a.png"}],
             "images": {"dot": {"atlas": 0, "rect": [2, 2, 4, 4]}}})",
         "outside"},
        {R"({"format": "timeline-bundle", "version": 1, "atlases": [{"file": "../b.png"}]})", "no entry"},
        {R"({"format": "other", "version": 1})", "format"},
        {R"({"format": "timeline-bundle", "version": 2})", "version"},
    };
    // In the first document a rect of 4 x 4 at (2, 2) would reach to 6 in an atlas of 4. In the
    // second the picture's name matches no entry of the archive.
    for (const auto& [document, expected] : documents) {
        const fs::path file = dataFolder() / "bad.zip";
        writeZip(file, {{"bundle.json", document}, {"a.png", png}});
        std::string error;
        EXPECT_EQ(BundleReader::readFile(file, error), nullptr) << document;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST_F(BundleTest, ThePackerRefusesFaultySourcesAndLeavesNoArchive) {
    // The art library the sources below refer to, with a single sprite named "box"; the cases that
    // name anything else must fail on that name.
    writeFile(
        dataFolder() / "art.json",
        R"({"symbols": {"box": {"kind": "sprite", "shape": [["fill", "#fff"], ["rect", 0, 0, 4, 4]]}}})");
    struct Case {
        const char* what;
        const char* source;
        const char* expected;
    };
    // The misspelt key must be refused by name. If it were ignored, the author of a source would
    // only see that the library is missing.
    const Case cases[] = {
        {"art that is missing",
         R"({"library": "art.json", "symbols": {"a": {"children": [{"img": "nope"}]}}})", "nope"},
        {"a library outside the folder", R"({"library": "../art.json"})", "must not leave"},
        {"an absolute include", R"({"include": "/etc/passwd"})", "relative"},
        {"a timeline of no symbol", R"({"library": "art.json", "timelines": {"res": "none"}})",
         "unknown symbol"},
        {"an unknown key", R"({"libary": "art.json"})", "libary"},
    };
    for (const auto& c : cases) {
        const fs::path source = dataFolder() / "bad.bundle.json";
        // The output goes to a folder of its own, so anything the packer leaves behind can be seen
        // there.
        const fs::path archive = dataFolder() / "out" / "bad.zip";
        writeFile(source, c.source);
        std::string error;
        EXPECT_FALSE(BundlePacker::pack(source, archive, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(fs::exists(archive)) << c.what;
        // Not even a partly written file may remain under another name. The folder itself may or
        // may not have been made, and is_empty would throw on a missing one, so that is asked
        // first.
        if (fs::exists(archive.parent_path())) {
            EXPECT_TRUE(fs::is_empty(archive.parent_path())) << c.what;
        }
    }
}

} // namespace
