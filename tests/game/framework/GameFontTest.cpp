/*
 * Checks when GameFont swaps a text field's font for the embedded game face and when it leaves the
 * field alone. The fixture builds a runtime, a framework, the text table and a symbol library, in
 * that order, and hands the library to LinkageManager. The tests then pick a language through
 * Localizing and pass a field with its own art format to GameFont::setTextField. Language and
 * library are both static state, so either can change the result for the next call.
 */
#include "game/framework/GameFont.h"

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using game::GameFont;
using game::Localizing;

class GameFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::RuntimeOptions options;
        options.language = "en";
        options.dataFolder = std::filesystem::path(QUILLFEN_BINARY_DIR) / "test-stores" / "GameFontTest";
        runtime_ = std::make_unique<rt::Runtime>(options);
        run_ = std::make_unique<game::Framework>();
        Localizing::init(std::filesystem::path(QUILLFEN_ASSET_DIR) / "lang" / "local.xml");
        // Runs what the scheduler already has due at the present clock time, without moving the
        // clock.
        runtime_->scheduler().runDue(runtime_->clock().runTime());
        library_ = std::make_shared<rt::SymbolLibrary>();
        ASSERT_TRUE(library_->load(std::filesystem::path(QUILLFEN_TEST_DATA) / "lang" / "library_test.json"));
        game::LinkageManager::setLibrary(library_);
    }

    void TearDown() override {
        // The framework goes before the runtime it was built on, the reverse of SetUp.
        run_.reset();
        library_.reset();
        runtime_.reset();
    }

    /// A field as a screen's art defines it.
    static std::unique_ptr<rt::TextField> artField() {
        auto field = std::make_unique<rt::TextField>();
        rt::TextFormat art;
        art.font = "Art Face";
        art.size = 30;
        field->setDefaultTextFormat(art);
        return field;
    }

    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<game::Framework> run_;
    std::shared_ptr<rt::SymbolLibrary> library_;
};

TEST_F(GameFontTest, OnlyLatinLanguagesGetTheGameFont) {
    const struct {
        const char* code;
        bool gameFont;
    } cases[] = {
        {"en", true},  {"es", true},  {"pt", true},  {"fr", true},  {"ja", false}, {"zh-cn", false},
        {"ko", false}, {"ru", false}, {"pl", false}, {"th", false}, {"id", false}, {"gr", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Localizing::setMode(c.code);
        const auto field = artField();
        // A copy, so the whole format can be compared after the call, not just the face.
        const rt::TextFormat before = field->defaultTextFormat();
        GameFont::setTextField(field.get());
        EXPECT_EQ(field->embedFonts(), c.gameFont);
        if (c.gameFont) {
            EXPECT_EQ(field->defaultTextFormat().font, "Quillfen Test Sans");
            EXPECT_EQ(field->defaultTextFormat().size, 30) << "only the face changes";
        } else {
            EXPECT_EQ(field->defaultTextFormat(), before);
            EXPECT_FALSE(GameFont::getFormat());
        }
    }
    // A null field must be accepted; the check is that the call returns.
    GameFont::setTextField(nullptr);
}

TEST_F(GameFontTest, AMissingFontLeavesFieldsAloneUntilItExists) {
    auto bare = std::make_shared<rt::SymbolLibrary>();
    game::LinkageManager::setLibrary(bare);
    Localizing::setMode(Localizing::FR);
    const auto field = artField();
    GameFont::setTextField(field.get());
    EXPECT_FALSE(field->embedFonts());
    EXPECT_EQ(field->defaultTextFormat().font, "Art Face");

    // The language is still French and nothing is reset in GameFont, so an earlier failed lookup
    // must not be remembered.
    game::LinkageManager::setLibrary(library_);
    ASSERT_TRUE(GameFont::getFormat());
    EXPECT_EQ(GameFont::getFormat()->font, "Quillfen Test Sans");
}

} // namespace
