/*
 * Checks how localized sprites swap their built-in art for art from a per-language bundle.
 * Selecting a language requests its bundle, which arrives on a later scheduler turn; assets that
 * already exist are then rebuilt, and new ones pick it up on creation. The first tests use small
 * test bundles together with the shipped texts, and the last two check the shipped library and
 * bundles. Tests call `nextTurn()` wherever a bundle has to arrive, and leave it out to prove that
 * a swap happens at once.
 */
#include "game/utils/LocalizingSprite.h"

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/LoadedLibrary.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using game::Localizing;
using game::LocalizingSprite;

const std::filesystem::path kLangData = std::filesystem::path(QUILLFEN_TEST_DATA) / "lang";
const std::filesystem::path kAssetLang = std::filesystem::path(QUILLFEN_ASSET_DIR) / "lang";
constexpr const char* kAsset = "Localizing_slotKeyShop_escape_1";

class LocalizingSpriteTest : public ::testing::Test {
protected:
    // The runtime comes first because the Framework and the loading calls run on top of it. The
    // closing turn lets the text file arrive, so each test starts in "en" with `ready_` still at
    // 0.
    void SetUp() override {
        rt::RuntimeOptions options;
        options.language = "en";
        options.dataFolder =
            std::filesystem::path(QUILLFEN_BINARY_DIR) / "test-stores" / "LocalizingSpriteTest";
        runtime_ = std::make_unique<rt::Runtime>(options);
        run_ = std::make_unique<game::Framework>();
        library_ = std::make_shared<rt::SymbolLibrary>();
        ASSERT_TRUE(library_->load(kLangData / "library_test.json"));
        LocalizingSprite::registerClasses(*library_);
        game::LinkageManager::setLibrary(library_);

        Localizing::init(kAssetLang / "local.xml");
        LocalizingSprite::init(kLangData / "bundles");
        // Counts bundle announcements; the handler captures the fixture, so it must not fire after
        // the fixture is gone.
        LocalizingSprite::dispatcher()->addEventListener(rt::Event::COMPLETE,
                                                         [this](rt::Event&) { ++ready_; });
        nextTurn();
        ASSERT_EQ(Localizing::getMode(), "en");
    }

    // Releases in reverse order of dependence: the Framework and the library go before the
    // runtime.
    void TearDown() override {
        run_.reset();
        library_.reset();
        runtime_.reset();
    }

    void nextTurn() { runtime_->scheduler().runDue(runtime_->clock().runTime()); }

    // Goes through the library so that the registered class is built from its symbol; the result
    // is null if the symbol yields another type.
    std::shared_ptr<LocalizingSprite> make() {
        return std::dynamic_pointer_cast<LocalizingSprite>(library_->createDisplayObject(kAsset));
    }

    /// Which art an asset shows.
    static std::string shown(const LocalizingSprite& asset) {
        if (asset.numChildren() == 0)
            return "nothing";
        // Bundle art counts as "ja" only if it is the asset's sole child and holds `ja_art`.
        // Anything left beside it, such as built-in art that was not removed, gives "mixed". With
        // no bundle art the cast yields null and the built-in child is looked up instead.
        if (const auto art = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(asset.spr()))
            return asset.numChildren() == 1 && art->getChildByName("ja_art") ? "ja" : "mixed";
        return asset.getChildByName("builtin") ? "builtin" : "unknown";
    }

    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<game::Framework> run_;
    std::shared_ptr<rt::SymbolLibrary> library_;
    int ready_ = 0;
};

TEST_F(LocalizingSpriteTest, AssetsSwapToTheBundleWhenItArrives) {
    const auto early = make();
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->mouseEnabled());
    EXPECT_FALSE(early->mouseChildren());
    EXPECT_EQ(shown(*early), "builtin");

    // Only requests the bundle: until the next turn it is not available and the asset keeps its
    // built-in art.
    Localizing::setMode(Localizing::JA);
    EXPECT_FALSE(LocalizingSprite::isAvailable("ja"));
    EXPECT_EQ(shown(*early), "builtin");

    nextTurn();
    EXPECT_EQ(ready_, 1);
    EXPECT_TRUE(LocalizingSprite::isAvailable("ja"));
    EXPECT_EQ(shown(*early), "ja");
    // An asset made after the arrival shows the bundle art without another turn or mode change.
    EXPECT_EQ(shown(*make()), "ja");
}

TEST_F(LocalizingSpriteTest, SelectingAnArrivedBundleAgainRebuildsAtOnce) {
    auto stage = std::make_shared<rt::Stage>(640, 960);
    const auto asset = make();
    // The asset has to be on a stage here, or the swap could not be mistaken for leaving it.
    stage->addChild(asset);
    Localizing::setMode(Localizing::JA);
    nextTurn();
    // Holding this pointer keeps the old art alive, so its address cannot be reused and the later
    // inequality proves that new art was built.
    const auto first = asset->spr();
    ASSERT_NE(first, nullptr);

    // A language without art leaves whatever the asset showed.
    Localizing::setMode(Localizing::EN);
    EXPECT_EQ(asset->spr(), first);

    Localizing::setMode(Localizing::JA);
    // No turn has run since the mode change, so the second announcement came from within
    // `setMode()`.
    EXPECT_EQ(ready_, 2);
    EXPECT_NE(asset->spr(), first);
    // Swapping its own art out must not count as the asset leaving the stage.
    EXPECT_EQ(shown(*asset), "ja");
}

TEST_F(LocalizingSpriteTest, MissingBrokenOrPartialBundlesKeepTheBuiltInArt) {
    const struct {
        const char* code;
        bool available;
    } cases[] = {
        {"fr", false},   // no bundle file
        {"ko", false},   // a file that is no library
        {"zh-cn", true}, // a bundle without this asset
    };
    // The cases share one fixture, so `ready_` adds up over them. Each checks an asset made before
    // the selection and one made after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto asset = make();
        Localizing::setMode(c.code);
        nextTurn();
        EXPECT_EQ(LocalizingSprite::isAvailable(c.code), c.available);
        EXPECT_EQ(shown(*asset), "builtin");
        EXPECT_EQ(shown(*make()), "builtin");
    }
    // Of the three, only "zh-cn" announces its arrival; a missing or unreadable bundle stays
    // silent.
    EXPECT_EQ(ready_, 1);
}

// The bundle is requested under "ja" but arrives while "en" is selected. It must be recorded as
// "ja" and leave the asset alone; going back to "ja" then swaps without another turn.
TEST_F(LocalizingSpriteTest, TheMarkGoesToTheBundlesOwnLanguage) {
    Localizing::setMode(Localizing::JA);
    Localizing::setMode(Localizing::EN);
    const auto asset = make();
    nextTurn();
    EXPECT_TRUE(LocalizingSprite::isAvailable("ja"));
    EXPECT_EQ(shown(*asset), "builtin");
    Localizing::setMode(Localizing::JA);
    EXPECT_EQ(shown(*asset), "ja");
}

TEST_F(LocalizingSpriteTest, AnAssetThatLeftTheStageShowsNothingFromThenOn) {
    auto stage = std::make_shared<rt::Stage>(640, 960);
    const auto asset = make();
    stage->addChild(asset);
    stage->removeChild(asset.get());
    EXPECT_EQ(shown(*asset), "nothing");

    // Tries both ways of swapping, a bundle arriving and a bundle selected again, since neither
    // may refill an asset that has left.
    Localizing::setMode(Localizing::JA);
    nextTurn();
    Localizing::setMode(Localizing::EN);
    Localizing::setMode(Localizing::JA);
    EXPECT_EQ(shown(*asset), "nothing");
    EXPECT_EQ(asset->spr(), nullptr);
}

TEST_F(LocalizingSpriteTest, ShippedLibraryHoldsTheBuiltInArtOfEveryClass) {
    rt::SymbolLibrary shipped;
    LocalizingSprite::registerClasses(shipped);
    const auto folder = std::filesystem::path(QUILLFEN_ASSET_DIR) / "library";
    ASSERT_TRUE(shipped.load(folder / "localized.json"));
    ASSERT_TRUE(shipped.load(folder / "title_words.json"));
    // The streamed `front()` is evaluated only when the expectation fails, so it is not called on
    // an empty list.
    EXPECT_TRUE(shipped.problems().empty()) << shipped.problems().front();
    for (const std::string& name : LocalizingSprite::classNames()) {
        const auto asset = std::dynamic_pointer_cast<LocalizingSprite>(shipped.createDisplayObject(name));
        ASSERT_NE(asset, nullptr) << name;
        EXPECT_EQ(asset->className(), name);
        EXPECT_GT(asset->numChildren(), 0) << name;
    }
    EXPECT_TRUE(shipped.font("Res_font_en"));
}

TEST_F(LocalizingSpriteTest, ShippedBundlesLoadCleanlyAndNameTheirLanguage) {
    // Only the texts are needed here: the test bundles stay out of it.
    LocalizingSprite::reset();
    int bundles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssetLang)) {
        // Passes over other files in the folder, such as `local.xml`.
        if (entry.path().extension() != ".json")
            continue;
        const std::string code = entry.path().stem().string();
        SCOPED_TRACE(code);
        ++bundles;
        // A code without a text section would fall back to "en", which the next check reveals.
        Localizing::setMode(code);
        EXPECT_EQ(Localizing::getMode(), code) << "no text section for the bundle's language";
        const auto loader = library_->loadSeparate(entry.path());
        nextTurn();
        ASSERT_TRUE(loader->loaded());
        EXPECT_TRUE(loader->problems().empty()) << loader->problems().front();
        int replaced = 0;
        for (const std::string& name : LocalizingSprite::classNames()) {
            // A bundle may cover just some classes. Its symbols carry the language code as a
            // prefix, for example "ja_Localizing_slotKeyShop_escape_1" for the asset used above.
            if (!loader->has(code + "_" + name))
                continue;
            ++replaced;
            // The words fit their box in the face the font library gives their script.
            const auto art = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
                loader->createDisplayObject(code + "_" + name));
            ASSERT_TRUE(art) << name;
            for (const auto& child : art->children()) {
                if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) {
                    EXPECT_LE(field->textWidth(), field->boxWidth()) << name << " " << field->text();
                }
            }
        }
        // Catches a bundle whose symbols match no class name, which the loop would otherwise skip
        // without a failure.
        EXPECT_GT(replaced, 0);
    }
    // Without this, a folder with no bundles would pass.
    EXPECT_GT(bundles, 0);
}

} // namespace
