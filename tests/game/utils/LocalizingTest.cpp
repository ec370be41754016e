/*
 * Checks the text table: choosing a language, filling placeholders, announcing changes and coping
 * with unusable files. A test starts a fresh runtime with a device language, calls
 * `Localizing::init()` and runs one scheduler turn for the file to arrive. The fixture notes each
 * announcement in order, so tests can check both how many there were and their sequence.
 */
#include "game/utils/Localizing.h"

#include "game/framework/Framework.h"
#include "runtime/Clock.h"
#include "runtime/Device.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::Localizing;

const std::filesystem::path kLangData = std::filesystem::path(QUILLFEN_TEST_DATA) / "lang";
const std::filesystem::path kShippedFile = std::filesystem::path(QUILLFEN_ASSET_DIR) / "lang" / "local.xml";

class LocalizingTest : public ::testing::Test {
protected:
    // Also called by `startRuntime()`, at times with nothing created yet; resetting an empty
    // pointer does nothing. The Framework goes before the runtime it was created on.
    void TearDown() override {
        run_.reset();
        runtime_.reset();
    }

    // Ends any earlier run first, so one test can go through several device languages or files.
    // The listeners are added before `init()` is called, so no announcement of the load is missed.
    void startRuntime(const std::string& deviceLanguage) {
        TearDown();
        announced_.clear();
        rt::RuntimeOptions options;
        options.language = deviceLanguage;
        options.dataFolder = std::filesystem::path(QUILLFEN_BINARY_DIR) / "test-stores" / "LocalizingTest";
        runtime_ = std::make_unique<rt::Runtime>(options);
        run_ = std::make_unique<game::Framework>();
        Localizing::dispatcher()->addEventListener(rt::Event::CHANGE,
                                                   [this](rt::Event&) { announced_.push_back("change"); });
        Localizing::dispatcher()->addEventListener(rt::Event::COMPLETE,
                                                   [this](rt::Event&) { announced_.push_back("complete"); });
    }

    /// Lets the file arrive: the read is scheduled for a later turn.
    void nextTurn() { runtime_->scheduler().runDue(runtime_->clock().runTime()); }

    // The short form for tests that do not look at the time before arrival; on return the file has
    // been read or has failed.
    void load(const std::filesystem::path& file, const std::string& deviceLanguage = "en") {
        startRuntime(deviceLanguage);
        Localizing::init(file);
        nextTurn();
    }

    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<game::Framework> run_;
    std::vector<std::string> announced_;
};

TEST_F(LocalizingTest, NothingIsReadBeforeTheFileArrives) {
    // The mode reads "ja" before any text exists, so `getMode()` alone does not show that texts
    // are ready; `isLoaded()` does.
    startRuntime("ja");
    Localizing::init(kLangData / "local_test.xml");

    EXPECT_EQ(Localizing::get("plain"), "");
    EXPECT_EQ(Localizing::getMode(), "ja");
    EXPECT_FALSE(Localizing::isLoaded());
    // Not remembered: the device language is what the arriving file selects.
    Localizing::setMode("zh-cn");
    EXPECT_TRUE(announced_.empty());

    nextTurn();
    // "change" comes before "complete", and it is announced although `getMode()` gave "ja" both
    // before and after.
    EXPECT_EQ(announced_, (std::vector<std::string>{"change", "complete"}));
    EXPECT_EQ(Localizing::getMode(), "ja");
    EXPECT_EQ(Localizing::get("plain"), "こんにちは");
}

TEST_F(LocalizingTest, DeviceLanguageSelectsItsSection) {
    const struct {
        const char* device;
        const char* selected;
    } cases[] = {
        {"zh-TW", "zh-cn"}, {"zh-CN", "zh-cn"}, {"ja", "ja"}, {"JA", "ja"}, {"de", "en"}, {"", "en"},
    };
    // Each case gets its own runtime, because the device language is an option fixed at its start.
    // Letter case is ignored, "zh-TW" shares the "zh-cn" section, and an unknown or empty language
    // ends at "en".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        load(kLangData / "local_test.xml", c.device);
        EXPECT_EQ(Localizing::getMode(), c.selected);
        EXPECT_TRUE(Localizing::isLoaded());
    }
}

TEST_F(LocalizingTest, PlaceholdersAreFilledOnceInOnePass) {
    // Must precede the table, whose `get()` calls run while it is being initialised.
    load(kLangData / "local_test.xml");
    // Filling the arguments one after another would turn "[[1]] meets [[1]]" into "b meets b"; a
    // single pass gives "[[1]] meets b". A placeholder is filled at its first occurrence only, so
    // "twice" keeps its second "[[0]]". `getSP()` gives "apples" for 2 and "apple" for 1, while
    // "pear" stays the same for 3.
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {Localizing::get("plain"), "Hello"},
        {Localizing::get("plain", "unused"), "Hello"},
        {Localizing::get("one", 5), "You have 5 keys"},
        {Localizing::get("one", 2.5), "You have 2.5 keys"},
        {Localizing::get("one", std::string("many")), "You have many keys"},
        {Localizing::get("one"), "You have [[0]] keys"},
        {Localizing::get("twice", "x"), "x and [[0]]"},
        {Localizing::get("two", "a"), "a meets [[1]]"},
        {Localizing::get("swapped", "a", "b"), "b before a"},
        // An argument's own text is never read again, whatever it holds.
        {Localizing::get("two", "[[1]]", "b"), "[[1]] meets b"},
        {Localizing::get("one", "a\\nb"), "You have a\\nb keys"},
        {Localizing::get("lines", "x"), "first\nsecond\nx"},
        {Localizing::get("odd", "v"), "[v] [[00]] [[x]] [[0]"},
        {Localizing::get("escaped"), "\"Tom & Jerry\" <3"},
        {Localizing::get("dup"), "first wins"},
        {Localizing::get("case"), ""},
        {Localizing::get("missing", "arg"), ""},
        {Localizing::getSP("apple", 2), "apples"},
        {Localizing::getSP("apple", 1), "apple"},
        {Localizing::getSP("pear", 3), "pear"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(LocalizingTest, SetModeAnnouncesOnlyRealChanges) {
    load(kLangData / "local_test.xml", "ja");
    // Drops the announcements made by the load, so that what follows counts mode changes alone.
    announced_.clear();

    Localizing::setMode("ja");
    EXPECT_TRUE(announced_.empty());

    // A repeated section is ignored: the first "ja" stays the one in use.
    EXPECT_EQ(Localizing::get("plain"), "こんにちは");
    EXPECT_EQ(Localizing::get("one", 3), "カギ3個");

    // An unknown code selects "en", which is a real change from "ja" and is announced once.
    Localizing::setMode("xx");
    EXPECT_EQ(announced_, std::vector<std::string>{"change"});
    EXPECT_EQ(Localizing::getMode(), "en");

    // Both calls end at "en" again, so the list still holds the single earlier entry.
    Localizing::setMode("xx");
    Localizing::setMode();
    EXPECT_EQ(announced_, std::vector<std::string>{"change"});
    EXPECT_EQ(Localizing::get("plain"), "Hello");

    Localizing::setMode(Localizing::CN);
    EXPECT_EQ(Localizing::get("plain"), "你好");
    // A text the selected section lacks comes back empty; it is not taken from the English one.
    EXPECT_EQ(Localizing::get("one", 1), "");
}

TEST_F(LocalizingTest, AnUnusableFileStillCompletesWithEmptyTexts) {
    const char* files[] = {"does_not_exist.xml", "local_broken.xml", "local_no_en.xml"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::vector<std::string> errors;
        {
            // The sink lives only for the load, so the count below covers errors logged while
            // reading and not those from later calls.
            rt::Log::ScopedSink sink([&](rt::LogLevel level, std::string_view message) {
                if (level == rt::LogLevel::Error)
                    errors.emplace_back(message);
            });
            load(kLangData / file, "ja");
        }
        // The list is cleared for each file by `startRuntime()`. Completion is still announced, so
        // code waiting for it is not left hanging, but no mode change is.
        EXPECT_EQ(announced_, std::vector<std::string>{"complete"});
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(Localizing::isLoaded());
        EXPECT_EQ(Localizing::get("plain"), "");
        // Selecting the fallback language by hand must not bring up texts from a rejected file
        // either.
        Localizing::setMode("en");
        EXPECT_EQ(Localizing::get("plain"), "");
    }
}

TEST_F(LocalizingTest, ShippedFileGivesTheEnglishPrompt) {
    load(kShippedFile);
    // Uses the real file to check that line breaks are turned into newlines and that the argument
    // 5 lands in the reward text.
    EXPECT_EQ(Localizing::get("PopAsk-msg3", 5),
              "Try touch the lemons falling from the sky\nThis is gift for you!\n(Reward : 5 Lemons)");
    EXPECT_EQ(Localizing::get("ShareManager-msg").back(), ' ');
}

} // namespace
