#include "runtime/SymbolLibrary.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayPath.h"
#include "runtime/LoadedLibrary.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "tests/runtime/RuntimeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <variant>

namespace rt {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path DATA = std::filesystem::path(QUILLFEN_TEST_DATA) / "symbols";

class TestPopup final : public MovieClip {
public:
    static inline int made = 0;
    TestPopup() { ++made; }
    bool sawButtons = false;

protected:
    void symbolReady() override { sawButtons = getChildByName("btn_yes") && getChildByName("btn_no"); }
};

class TestWidget final : public MovieClip {
public:
    static inline int made = 0;
    TestWidget() { ++made; }
};

bool mentions(const std::vector<std::string>& problems, std::string_view words) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(words) != std::string::npos; });
}

class SymbolLibraryTest : public rt::testing::RuntimeFixture {
protected:
    void SetUp() override {
        TestPopup::made = 0;
        TestWidget::made = 0;
        library.setRoot("generated", "/opt/generated");
        library.registerClass("TestPopup", [] { return std::make_shared<TestPopup>(); });
        library.registerClass("TestWidget", [] { return std::make_shared<TestWidget>(); });
        ASSERT_TRUE(library.load(DATA / "main"));
    }

    /// Loads library text and returns the problems it added.
    std::vector<std::string> problemsOf(const std::string& text) {
        const auto before = library.problems().size();
        library.loadText(text, DATA / "main", "inline");
        return {library.problems().begin() + std::ptrdiff_t(before), library.problems().end()};
    }

    Log::ScopedSink quiet{[](LogLevel, std::string_view) {}};
    SymbolLibrary library;
};

TEST_F(SymbolLibraryTest, MainLibraryLoadsCleanly) {
    EXPECT_EQ(library.problems(), std::vector<std::string>{});
}

TEST_F(SymbolLibraryTest, UnknownNamesAndWrongKindsGiveNull) {
    EXPECT_FALSE(library.createDisplayObject("Res_nothing"));
    EXPECT_FALSE(library.createClip("Res_nothing"));
    EXPECT_FALSE(library.createBitmapData("Res_nothing"));
    EXPECT_TRUE(library.soundPath("Res_nothing").empty());
    EXPECT_FALSE(library.font("Res_nothing"));

    EXPECT_TRUE(library.createDisplayObject("Res_btn"));
    EXPECT_FALSE(library.createClip("Res_btn")) << "a sprite is not a clip";
    EXPECT_FALSE(library.createDisplayObject("Res_img_dots")) << "pixel data is not a display object";
    EXPECT_FALSE(library.createBitmapData("Res_pop_test"));
    EXPECT_TRUE(library.soundPath("Res_pop_test").empty());
    EXPECT_FALSE(library.createDisplayObject("Sound_tap"));
    EXPECT_FALSE(library.font("Sound_tap"));
}

TEST_F(SymbolLibraryTest, EveryCallMakesANewIndependentInstance) {
    auto a = library.createClip("TestStage");
    auto b = library.createClip("TestStage");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    a->getChildByName("bg")->setX(99);
    EXPECT_EQ(b->getChildByName("bg")->x(), 0);

    auto pixels = library.createBitmapData("Res_img_disc");
    pixels->fill(0);
    EXPECT_NE(library.createBitmapData("Res_img_disc")->getPixel32(4, 4), 0u);
}

TEST_F(SymbolLibraryTest, BoundClassIsConstructedAndFilledBeforeItsReadyHook) {
    auto made = library.createDisplayObject("Res_pop_test");
    auto popup = std::dynamic_pointer_cast<TestPopup>(made);
    ASSERT_TRUE(popup);
    EXPECT_EQ(TestPopup::made, 1);
    EXPECT_TRUE(popup->sawButtons);
    EXPECT_EQ(popup->totalFrames(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestPopup>(library.createClip("Res_pop_test")));
    EXPECT_EQ(TestPopup::made, 2);
    EXPECT_EQ(popup->linkage(), "Res_pop_test") << "a window knows the symbol it was made from";
    EXPECT_EQ(rt::MovieClip().linkage(), "");
}

TEST_F(SymbolLibraryTest, PlacedBoundInstanceIsConstructedAgainOnEachEntry) {
    auto stage = library.createClip("TestStage");
    ASSERT_TRUE(stage);
    stage->gotoAndStop(1, "game");
    auto first = stage->getChildByName("widget");
    EXPECT_TRUE(std::dynamic_pointer_cast<TestWidget>(first));
    stage->gotoAndStop(3, "game");
    EXPECT_EQ(stage->getChildByName("widget"), first);
    EXPECT_EQ(TestWidget::made, 1);

    stage->gotoAndStop("title2");
    EXPECT_FALSE(stage->getChildByName("widget"));
    stage->gotoAndStop(1, "game");
    EXPECT_NE(stage->getChildByName("widget"), first);
    EXPECT_EQ(TestWidget::made, 2);
}

TEST_F(SymbolLibraryTest, ClassBindingFaults) {
    auto problems = problemsOf(R"({"symbols": {
        "Res_unbound": {"class": "NoSuchClass", "frames": 2},
        "Res_wrong": {"class": "MakesSprite", "frames": 2}}})");
    EXPECT_TRUE(problems.empty());
    library.registerClass("MakesSprite", [] { return std::make_shared<Sprite>(); });

    auto plain = library.createClip("Res_unbound");
    ASSERT_TRUE(plain) << "the art is still made";
    EXPECT_EQ(plain->totalFrames(), 2);
    EXPECT_TRUE(mentions(library.problems(), "NoSuchClass"));
    EXPECT_FALSE(library.createDisplayObject("Res_wrong")) << "a sprite cannot hold a timeline";
}

TEST_F(SymbolLibraryTest, ClassLookupByName) {
    EXPECT_TRUE(library.hasClass("TestPopup"));
    auto bare = library.getClass("TestPopup")();
    EXPECT_TRUE(std::dynamic_pointer_cast<TestPopup>(bare));
    EXPECT_TRUE(library.hasClass("Res_btn"));
    auto full = std::dynamic_pointer_cast<Sprite>(library.getClass("Res_btn")());
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->getChildByName("label")) << "a symbol's class makes whole instances";
    EXPECT_FALSE(library.hasClass("com.example.MissingExtension"));
    EXPECT_FALSE(library.getClass("com.example.MissingExtension"));
    EXPECT_FALSE(library.hasClass("Res_img_dots")) << "pixel data makes no instances";
}

TEST_F(SymbolLibraryTest, SymbolsBuildWhatTheFileDescribes) {
    auto popup = library.createClip("Res_pop_test");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->labels().size(), 2u);

    auto yes = popup->getChildByName("btn_yes");
    ASSERT_TRUE(yes);
    EXPECT_DOUBLE_EQ(yes->x(), 220);
    EXPECT_DOUBLE_EQ(yes->scaleX(), -1);
    EXPECT_DOUBLE_EQ(yes->scaleY(), 2);
    EXPECT_DOUBLE_EQ(yes->rotation(), 30);
    EXPECT_DOUBLE_EQ(yes->alpha(), 0.5);
    EXPECT_FALSE(popup->getChildByName("btn_no")->visible());
    auto label = std::dynamic_pointer_cast<TextField>(findByPath(*popup, "btn_yes.label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "OK");
    EXPECT_FALSE(label->mouseEnabled());
    EXPECT_EQ(label->getTextFormat().color, 0xFFFFFFu);
    EXPECT_EQ(label->getTextFormat().align, TextFormatAlign::Center);

    auto msg = std::dynamic_pointer_cast<TextField>(popup->getChildByName("tf_msg"));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->type(), TextField::Type::Input);
    EXPECT_EQ(msg->maxChars(), 8);
    EXPECT_TRUE(msg->multiline());
    EXPECT_DOUBLE_EQ(msg->boxWidth(), 400);

    auto bg = std::dynamic_pointer_cast<Shape>(popup->getChildByName("bg"));
    ASSERT_TRUE(bg);
    const auto& commands = bg->graphics().commands();
    auto count = [&](auto tag) {
        return std::count_if(commands.begin(), commands.end(), [](const Graphics::Command& c) {
            return std::holds_alternative<decltype(tag)>(c);
        });
    };
    EXPECT_EQ(count(Graphics::BeginFill{}), 1);
    EXPECT_EQ(count(Graphics::BeginGradientFill{}), 1);
    EXPECT_EQ(count(Graphics::DrawEllipse{}), 1);
    EXPECT_EQ(count(Graphics::DrawPolygon{}), 1);
    EXPECT_EQ(count(Graphics::CurveTo{}), 1);
    EXPECT_EQ(count(Graphics::EndFill{}), 2) << "the open gradient fill is closed at the end";
    const auto gradient = std::find_if(commands.begin(), commands.end(), [](const Graphics::Command& c) {
        return std::holds_alternative<Graphics::BeginGradientFill>(c);
    });
    EXPECT_EQ(std::get<Graphics::BeginGradientFill>(*gradient).ratios, (std::vector<double>{0, 255}));
}

TEST_F(SymbolLibraryTest, BitmapsFromFilesAndGenerated) {
    auto dots = library.createBitmapData("Res_img_dots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->width(), 2);
    EXPECT_EQ(dots->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dots->getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(dots->getPixel32(0, 1), 0xFF0000FFu);
    EXPECT_EQ(dots->getPixel32(1, 1), 0x80FFFFFFu);

    auto square = library.createBitmapData("Res_img_square");
    EXPECT_EQ(square->width(), 4);
    EXPECT_EQ(square->getPixel32(3, 1), 0x8000FF00u);

    auto disc = library.createBitmapData("Res_img_disc");
    EXPECT_EQ(disc->getPixel32(0, 0) >> 24, 0u) << "corners stay clear";
    EXPECT_EQ(disc->getPixel32(4, 4), 0xFFFF0000u);

    auto stage = library.createClip("TestStage");
    stage->gotoAndStop(6);
    auto ball = std::dynamic_pointer_cast<Bitmap>(stage->getChildByName("ball"));
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->bitmapData()->width(), 8);
}

TEST_F(SymbolLibraryTest, ScenesSpansAndKeysFromTheFile) {
    auto stage = library.createClip("TestStage");
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->totalFrames(), 7);
    EXPECT_FALSE(stage->getChildByName("btn_start"));
    stage->gotoAndStop(1, "title");
    EXPECT_EQ(stage->currentFrame(), 3);
    EXPECT_TRUE(stage->getChildByName("btn_start"));
    EXPECT_FALSE(stage->getChildByName("tf_gold"));

    stage->gotoAndStop(1, "game");
    EXPECT_FALSE(stage->getChildByName("btn_start"));
    EXPECT_TRUE(findByPath(*stage, "btns.btn_shop"));
    EXPECT_DOUBLE_EQ(stage->getChildByName("tf_gold")->y(), 20);

    stage->gotoAndStop(7);
    auto ball = stage->getChildByName("ball");
    EXPECT_DOUBLE_EQ(ball->x(), 100);
    EXPECT_DOUBLE_EQ(ball->alpha(), 1);
    EXPECT_EQ(stage->getChildAt(0)->name(), "bg");
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ball);
}

TEST_F(SymbolLibraryTest, SoundsAndFonts) {
    EXPECT_EQ(library.soundPath("Sound_tap"), std::filesystem::path("/opt/generated/sounds/tap.wav"));
    auto font = library.font("Res_font_test");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face, "Test Face");
    EXPECT_EQ(font->regularFile, "DejaVuSans.ttf");
    EXPECT_EQ(font->boldFile, "DejaVuSans.ttf");
}

TEST_F(SymbolLibraryTest, FileReferencesCannotLeaveTheirFolders) {
    const char* refs[] = {"../art.json",    "img/../../x.png", "/etc/hostname",
                          "@nowhere/x.png", "@generated",      ""};
    for (const char* ref : refs) {
        SCOPED_TRACE(ref);
        const std::string linkage = std::string("Res_ref_") + std::to_string(std::hash<std::string>{}(ref));
        auto problems = problemsOf(R"({"symbols": {")" + linkage + R"(": {"kind": "bitmap", "file": ")" +
                                   ref + R"("}}})");
        EXPECT_EQ(problems.size(), 1u);
        EXPECT_FALSE(library.has(linkage));
    }
}

TEST_F(SymbolLibraryTest, FaultsInFilesAreReportedAndTheRestLoads) {
    SymbolLibrary other;
    EXPECT_FALSE(other.load(DATA / "broken"));
    EXPECT_TRUE(other.createDisplayObject("Res_fine"));
    EXPECT_TRUE(mentions(other.problems(), "not valid JSON"));
    EXPECT_FALSE(other.load(DATA / "missing.json"));

    struct Case {
        const char* symbol;
        const char* expect;
        bool loads;
    };
    const Case cases[] = {
        {R"("A1": {"frames": 3, "layers": [[{"shape": [], "spam": 1}]]})", "unknown key \"spam\"", true},
        {R"("A2": {"kind": "movie"})", "unknown kind", false},
        {R"("A3": {"scenes": [["a", 2]], "frames": 3})", "scenes hold", false},
        {R"("A4": {"layers": [[{"sym": "x", "span": [2, 5]}]], "frames": 3})", "outside the frames", false},
        {R"("A5": {"layers": [[{"sym": "x", "span": "nowhere"}]]})", "names no scene", false},
        {R"("A6": {"layers": [[{"sym": "x", "shape": []}]]})", "exactly one", false},
        {R"("A7": {"shape": [["star", 1, 2]]})", "unknown shape command", false},
        {R"("A8": {"shape": [["rect", 1, 2]]})", "takes 4 numbers", false},
        {R"("A9": {"kind": "bitmap", "size": [0, 5]})", "pixels a side", false},
        {R"("B1": {"shape": [["fill", "#12345"]]})", "#rrggbb", false},
        {R"("B2": {"children": [], "layers": []})", "not both", false},
        {R"("B3": {"layers": [[{"sym": "x", "span": [1, 2], "keys": [[5, {"alpha": 1}]]}]], "frames": 6})",
         "outside its span", true},
        {R"("Res_btn": {"kind": "sprite"})", "defined again", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto problems = problemsOf(std::string(R"({"symbols": {)") + c.symbol + "}}");
        EXPECT_TRUE(mentions(problems, c.expect));
        const std::string name(c.symbol + 1, std::string_view(c.symbol + 1).find('"'));
        EXPECT_EQ(library.has(name), c.loads);
    }
}

TEST_F(SymbolLibraryTest, SymbolContainingItselfStopsAtADepth) {
    problemsOf(R"({"symbols": {"Res_loop": {"children": [{"sym": "Res_loop", "name": "inner"}]}}})");
    auto loop = library.createClip("Res_loop");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(mentions(library.problems(), "nested too deeply"));
}

TEST_F(SymbolLibraryTest, SeparateLibraryHasItsOwnClassSpaceAndAnnouncesLater) {
    auto ja = library.loadSeparate(DATA / "ja.json");
    ASSERT_TRUE(ja);
    int completes = 0;
    ja->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    EXPECT_EQ(ja->state(), LoadedLibrary::State::Loading);
    EXPECT_FALSE(ja->createClip("ja_Res_title")) << "nothing is there before COMPLETE";

    advance(1ms);
    EXPECT_EQ(completes, 1);
    ASSERT_TRUE(ja->loaded());
    auto title = ja->createClip("ja_Res_title");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->getChildByName("part")) << "its symbols refer to each other";
    EXPECT_TRUE(ja->createBitmapData("ja_Res_pic"));
    EXPECT_TRUE(ja->hasClass("ja_Res_title"));

    EXPECT_FALSE(library.createClip("ja_Res_title")) << "the main library cannot see it";
    EXPECT_FALSE(library.hasClass("ja_Res_title"));
    EXPECT_FALSE(ja->createClip("Res_pop_test")) << "it cannot see the main library";
    EXPECT_FALSE(ja->hasClass("TestPopup")) << "nor the game's classes";

    auto bound = ja->createClip("ja_bound");
    ASSERT_TRUE(bound);
    EXPECT_FALSE(std::dynamic_pointer_cast<TestPopup>(bound)) << "data only: no game class";
    EXPECT_TRUE(mentions(ja->problems(), "has no classes"));
}

TEST_F(SymbolLibraryTest, SeparateLibraryThatCannotBeReadReportsAnErrorLater) {
    auto missing = library.loadSeparate(DATA / "no_such_language.json");
    int errors = 0;
    missing->addEventListener(Event::IO_ERROR, [&](Event&) { ++errors; });
    EXPECT_EQ(errors, 0);
    advance(1ms);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(missing->state(), LoadedLibrary::State::Failed);
}

} // namespace
} // namespace rt
