/*
 * Covers the saved game from memory to disk and back: when a save is written, what a damaged store
 * still yields, and how the record feeds the running game. Tests change the record directly, move
 * the clock, and then read the store file instead of trusting the game's own view. A restart is
 * the usual proof that a value really reached the disk, so pending changes are flushed before it.
 * Several tests put their own text in the store file and start the game on it. The rest check the
 * rules on top of the record: marks, cans, needs and looks.
 */
#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/customParts/CustomData.h"
#include "tests/game/GameCoreFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace game {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

class GameDataTest : public testing::GameCoreFixture {};

// Each step changes its own field of the record and saves; the disk must hold exactly the
// changes up to the last step that wrote.
TEST_F(GameDataTest, SaveRuleWritesFirstThenOnlyAfterMoreThanTenSeconds) {
    struct Step {
        std::chrono::milliseconds at;
        // A pointer to the member lets a step touch a field of its own, so the file shows which
        // steps have arrived. The key names the same field in the file.
        double SaveRecord::*field;
        const char* key;
        bool writes;
    };
    // The interval is counted from the last write, not from the last save. The write at 0 makes
    // 5,000 and 10,000 wait, and 11,000 goes through. From there 21,000 is exactly ten seconds and
    // still waits, while 21,001 is written.
    const Step steps[] = {
        {0ms, &SaveRecord::time_msg, "time_msg", true},
        {5'000ms, &SaveRecord::best_ball, "best_ball", false},
        {10'000ms, &SaveRecord::fever_count, "fever_count", false},
        {11'000ms, &SaveRecord::step, "step", true},
        {21'000ms, &SaveRecord::ad_count_daily, "ad_count_daily", false},
        {21'001ms, &SaveRecord::time_starter_pack, "time_starter_pack", true},
    };
    std::chrono::milliseconds now{0};
    std::size_t lastWritten = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        advance(s.at - now);
        now = s.at;
        // The value starts at 1, so a written field differs from the 0 of an untouched one.
        record().*s.field = static_cast<double>(i + 1);
        gameData().memorySave();
        if (s.writes)
            lastWritten = i + 1;
        SCOPED_TRACE(s.key);
        EXPECT_EQ(gameData().hasPending(), !s.writes);
        const auto disk = recordOnDisk();
        ASSERT_TRUE(disk.has_value());
        for (std::size_t k = 0; k < std::size(steps); ++k) {
            // A write carries the whole record, including fields whose own save had to wait. After
            // the fourth step the file holds 1, 2, 3 and 4, and the last two fields are still 0.
            const double expected = k < lastWritten ? static_cast<double>(k + 1) : 0.0;
            EXPECT_EQ((*disk)[steps[k].key], expected) << "field " << steps[k].key;
        }
    }
}

TEST_F(GameDataTest, DeactivationBackgroundAndShutdownWriteWhatIsPending) {
    record().time_msg = 1;
    gameData().memorySave();
    // Three seconds lie within the interval, so the 2 waits in memory and the file still holds 1.
    advance(3s);
    record().time_msg = 2;
    gameData().memorySave();
    ASSERT_EQ((*recordOnDisk())["time_msg"], 1);

    // Losing the focus writes what is pending without regard to the interval.
    rt::DisplayObject::broadcast(rt::Event::DEACTIVATE);
    EXPECT_EQ((*recordOnDisk())["time_msg"], 2);
    EXPECT_FALSE(gameData().hasPending());

    // In the background a save writes at once, whatever the interval.
    advance(1s);
    record().time_msg = 3;
    gameData().memorySave();
    EXPECT_EQ((*recordOnDisk())["time_msg"], 3);

    // Back in the foreground the interval counts again. The last write was one second ago, so the
    // 4 has to wait.
    rt::DisplayObject::broadcast(rt::Event::ACTIVATE);
    advance(1s);
    record().time_msg = 4;
    gameData().memorySave();
    EXPECT_EQ((*recordOnDisk())["time_msg"], 3);

    // The app's shutdown.
    EXPECT_TRUE(gameData().flushPending());
    EXPECT_EQ((*recordOnDisk())["time_msg"], 4);
}

TEST_F(GameDataTest, FlushPendingCatchesChangesMadeWithoutASave) {
    gameData().memorySave();
    record().SAVE_SCROLL_Y = -640;
    // The pending flag knows of calls to memorySave() and not of direct changes to the record.
    EXPECT_FALSE(gameData().hasPending());
    // The flush must therefore notice a change in the record even though the flag is not set.
    EXPECT_TRUE(gameData().flushPending());
    EXPECT_EQ((*recordOnDisk())["SAVE_SCROLL_Y"], -640);

    // Nothing changed since: nothing is written (a write would restart the interval).
    advance(2s);
    // With the file gone, a write would show at once, because it would create the file again.
    std::filesystem::remove(storeFile());
    EXPECT_TRUE(gameData().flushPending());
    EXPECT_FALSE(recordOnDisk().has_value());
}

TEST_F(GameDataTest, AFailedWriteStaysPendingAndIsRetried) {
    record().time_msg = 1;
    gameData().memorySave();
    // A folder where the store file should be makes every write fail.
    std::filesystem::remove(storeFile());
    std::filesystem::create_directory(storeFile());
    // Past the interval, so the next save really tries to write instead of just waiting.
    advance(11s);
    record().time_msg = 2;
    gameData().memorySave(); // handed to the store's writer, which cannot write it
    // The writer works apart from the caller, so the failure shows only after waiting for it.
    EXPECT_FALSE(runtime().stores().waitUntilWritten());
    // From then on the store writes on the frame, so the game hears of the failure.
    record().time_msg = 3;
    EXPECT_FALSE(gameData().flushPending());
    // The change must stay pending after a failure; otherwise no later flush would try it again.
    EXPECT_TRUE(gameData().hasPending());

    std::filesystem::remove(storeFile());
    // The latest value, 3, is what reaches the disk; the 2 from the failed write is not needed any
    // more.
    EXPECT_TRUE(gameData().flushPending());
    EXPECT_EQ((*recordOnDisk())["time_msg"], 3);
}

TEST_F(GameDataTest, BestGoldFollowsTheHighestGoldEvenWhenNotWritten) {
    // Lower amounts leave the best at 300, and so does NaN, which compares as false with every
    // number.
    const double amounts[] = {50, 20, 300, 0, std::numeric_limits<double>::quiet_NaN(), 100};
    const double best[] = {50, 50, 300, 300, 300, 300};
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        record().gold = amounts[i];
        gameData().memorySave();
        EXPECT_EQ(record().best_gold, best[i]) << i;
    }
    // The saves after the first fall within the interval, so the best was raised in memory without
    // a write.
    EXPECT_TRUE(gameData().hasPending());
    // A NaN already stored as the best must be replaced. No amount compares as greater than NaN,
    // so a plain comparison would leave it there for good.
    record().best_gold = std::numeric_limits<double>::quiet_NaN();
    record().gold = 0;
    gameData().memorySave();
    EXPECT_EQ(record().best_gold, 0);
}

TEST_F(GameDataTest, MarksAreOneShotAndSurviveARestart) {
    // A fresh record has no list of marks at all, and a mark without an entry reads as enabled.
    EXPECT_TRUE(record().newMark.empty());
    for (int n = MarkFlag::MIN; n <= MarkFlag::MAX; ++n)
        EXPECT_TRUE(gameData().isEnable(n)) << n;

    struct Step {
        int mark;
        bool value;
        bool enabledAfter;
    };
    // Saving true uses a mark up and saving false enables it again. Using one up twice is the same
    // as once.
    const Step steps[] = {
        {MarkFlag::FIRST_PREMIUM, true, false}, {MarkFlag::FIRST_PREMIUM, false, true},
        {MarkFlag::VIDEO_CHANNEL, true, false}, {MarkFlag::ESCAPE_BUTTON, true, false},
        {MarkFlag::ESCAPE_BUTTON, true, false}, {MarkFlag::ESCAPE_BUTTON, false, true},
        {MarkFlag::ASK_10, true, false},
    };
    for (const auto& s : steps) {
        gameData().saveEnable(s.mark, s.value);
        EXPECT_EQ(gameData().isEnable(s.mark), s.enabledAfter) << s.mark;
    }
    // Numbers that name no mark are refused and read as enabled.
    for (const int n : {0, -1, 61, 100000}) {
        gameData().saveEnable(n);
        EXPECT_TRUE(gameData().isEnable(n)) << n;
    }
    // The refused numbers must not make the list grow: it holds one place for each index from 0 to
    // MAX, even after a call with 100000.
    EXPECT_EQ(record().newMark.size(), static_cast<std::size_t>(MarkFlag::MAX) + 1);

    // Written out first, because the restart reads the marks back from the disk.
    gameData().flushPending();
    restart();
    EXPECT_FALSE(gameData().isEnable(MarkFlag::VIDEO_CHANNEL));
    EXPECT_FALSE(gameData().isEnable(MarkFlag::ASK_10));
    EXPECT_TRUE(gameData().isEnable(MarkFlag::FIRST_PREMIUM));
    EXPECT_TRUE(gameData().isEnable(MarkFlag::ESCAPE_BUTTON));
}

TEST_F(GameDataTest, PremiumCanPaysFiveTimesFromStageTwoWithBothNeedsAbove90) {
    struct Case {
        int stage;
        double hunger;
        double clean;
        std::uint32_t superPremium;
        double paid;
        bool firstPremiumMarked;
    };
    // quality1 at level 1: 10 lemons a can.
    const Case cases[] = {
        {ClearStage::FIRST_ENDING, 100, 100, 0, 10, false}, {ClearStage::IDLE, 95, 90, 0, 10, false},
        {ClearStage::IDLE, 90.5, 91, 0, 50, true},          {ClearStage::IDLE, 95, 95, 2, 55, true},
        {ClearStage::FIRST_ESCAPE, 100, 100, 0, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage * 1000 + c.hunger);
        restart();
        UpgradeManager::data().setLevel(UpgradeManager::TYPE_QUALITY1, 1);
        UpgradeManager::data().setLevel(UpgradeManager::TYPE_SUPER_PREMIUM, c.superPremium);
        gameData().clearSave(c.stage);
        gameData().custom->name = "Pip";
        gameData().custom->setHead(3);
        gameData().hunger = c.hunger;
        gameData().clean = c.clean;
        // A plain can pays 10, so anything above that must have been a premium one.
        const bool premium = c.paid > 10;
        EXPECT_EQ(gameData().isPremium(), premium);
        EXPECT_DOUBLE_EQ(gameData().savaCan(), c.paid);
        EXPECT_DOUBLE_EQ(gold().gold(), c.paid);
        // One call to savaCan() both pays the gold and adds the can to the list.
        ASSERT_EQ(record().ar.size(), 1u);
        EXPECT_EQ(record().ar[0], (SaveRecord::Can{"Pip", 3, premium}));
        // A used-up mark reads as not enabled, hence the negation.
        EXPECT_EQ(gameData().isEnable(MarkFlag::FIRST_PREMIUM), !c.firstPremiumMarked);
    }
}

TEST_F(GameDataTest, TheCanCollectionStopsAtTenButEveryCanIsPaid) {
    gameData().clearSave(ClearStage::FIRST_ENDING);
    for (int i = 0; i < 12; ++i) {
        gameData().custom->setHead(static_cast<std::uint32_t>(i));
        // Without a quality upgrade a can pays 1, and the call returns what it paid.
        EXPECT_EQ(gameData().savaCan(), 1);
    }
    EXPECT_EQ(gold().gold(), 12);
    ASSERT_EQ(record().ar.size(), GameData::CAN_LIMIT);
    // The heads run from 0 to 11, and the last one kept is 9. Cans 11 and 12 are left out and do
    // not push older ones off the list.
    EXPECT_EQ(record().ar.back().head, 9u);
}

// Each can becomes a play-field object walked every frame, so a stored list never loads whole.
TEST_F(GameDataTest, AStoredCanListLoadsUpToTheLimit) {
    // One can too many, and far too many.
    for (const std::size_t stored : {std::size_t{11}, std::size_t{10'000}}) {
        SCOPED_TRACE(stored);
        json cans = json::array();
        // The index is stored as the head, so the checks can tell that the first ten cans were
        // kept.
        for (std::size_t i = 0; i < stored; ++i)
            cans.push_back({{"name", "Pip"}, {"head", i}, {"good", 0}});
        // The store is replaced while the game is stopped, so the next start reads this text.
        stop();
        // Removes the copies kept aside in the previous round too, or the count below would
        // include them.
        for (const auto& entry : std::filesystem::directory_iterator(storeFile().parent_path()))
            std::filesystem::remove_all(entry.path());
        writeStoreText(json{{"data", {{"isClear", 2}, {"ar", cans}}}}.dump());
        start();
        ASSERT_EQ(record().ar.size(), GameData::CAN_LIMIT);
        EXPECT_EQ(record().ar.front().head, 0u);
        EXPECT_EQ(record().ar.back().head, GameData::CAN_LIMIT - 1);
        // Cutting the list short must not cost the other fields.
        EXPECT_EQ(record().isClear, 2);
        EXPECT_EQ(filesKeptAside(), 1) << "the long list is kept aside whole";
    }
}

TEST_F(GameDataTest, AHostileOrCorruptSaveStartsWhatCanBeReadAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string file;
        int stage;
        const char* name;
        /// Unset: the store may judge an empty file either way.
        std::optional<bool> keptAside;
    };
    // Text that cannot be read at all gives an empty game. With a few wrong types, just those
    // fields fall back: gold and key become 0, while stage 2 and "Pip" are kept. A null record
    // counts as no record, so nothing is put aside. The last row is a sound file for comparison,
    // and the binary text needs its length given because it begins with a zero byte.
    const Case cases[] = {
        {"not JSON", "{\"data\": {\"isClear\": 2", 0, "", true},
        {"binary", std::string("\x00\xFF\xFE garbage", 11), 0, "", true},
        {"empty file", "", 0, "", std::nullopt},
        {"store not an object", "[1, 2, 3]", 0, "", true},
        {"record not an object", R"({"data": "hello"})", 0, "", true},
        {"record null", R"({"data": null})", 0, "", false},
        {"wrong-typed keys", R"({"data": {"isClear": 2, "gold": "lots", "firstName": "Pip", "key": 1.5}})", 2,
         "Pip", true},
        {"clean", R"({"data": {"isClear": 4, "firstName": "Mo"}})", 4, "Mo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stop();
        for (const auto& entry : std::filesystem::directory_iterator(storeFile().parent_path()))
            std::filesystem::remove_all(entry.path());
        writeStoreText(c.file);
        start();
        EXPECT_EQ(record().isClear, c.stage);
        // A missing name and an empty one are treated alike here.
        EXPECT_EQ(record().firstName.value_or(""), c.name);
        EXPECT_EQ(gold().gold(), 0);
        EXPECT_EQ(gold().key(), 0);
        // This asks whether the row has an expectation at all; the value itself is read in the
        // next line.
        if (c.keptAside) {
            EXPECT_EQ(filesKeptAside(), *c.keptAside ? 1 : 0);
        }
        // The game goes on and saves a sound record.
        gold().setGold(5);
        gameData().flushPending();
        const auto disk = recordOnDisk();
        ASSERT_TRUE(disk.has_value());
        EXPECT_EQ((*disk)["gold"], 5);
        // The stage that was read is still there after the new write.
        EXPECT_EQ((*disk)["isClear"], c.stage);
    }
}

TEST_F(GameDataTest, ADeeplyNestedUnknownKeyIsDroppedWithoutExhaustingTheStack) {
    // Deeper than the record keeps, shallow enough for the store to read.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    writeStoreText(R"({"data": {"isClear": 1, "later": )" + deep + R"(, "kept": [[1]]}})");
    restart();
    EXPECT_EQ(record().isClear, 1);
    EXPECT_FALSE(record().extra.contains("later"));
    EXPECT_EQ(record().extra["kept"], json::parse("[[1]]"));
    // Dropping a key loses data, so the original file is put aside although the rest could be
    // read.
    EXPECT_EQ(filesKeptAside(), 1);
    gameData().memorySave();
    // An unknown key that was kept goes back into the file with the next save.
    EXPECT_EQ((*recordOnDisk())["kept"], json::parse("[[1]]"));
}

TEST_F(GameDataTest, NonFiniteNumbersAndUnknownKeysSurviveARestart) {
    const double inf = std::numeric_limits<double>::infinity();
    writeStoreText(R"({"data": {"isClear": 2, "from_later": {"a": [1, 2]}}})");
    restart();
    // JSON has no numbers for NaN and infinity, so they need a form of their own in the file to
    // come back as they were.
    record().time_fever = std::numeric_limits<double>::quiet_NaN();
    record().time_msg = -inf;
    gold().setGold(inf);
    gameData().flushPending();
    restart();
    EXPECT_EQ(gold().gold(), inf);
    // The best gold follows even an infinite amount.
    EXPECT_EQ(record().best_gold, inf);
    EXPECT_EQ(record().time_msg, -inf);
    ASSERT_TRUE(record().time_fever.has_value());
    // NaN is not equal to itself, so a comparison could not show that it came back.
    EXPECT_TRUE(std::isnan(*record().time_fever));
    EXPECT_EQ(record().extra["from_later"], json::parse(R"({"a": [1, 2]})"));
}

TEST_F(GameDataTest, VersionIsAnnouncedHalfASecondAfterConstruction) {
    // Cleared first, so a value left by the game that is already running cannot pass for the new
    // one.
    Framework::current().data->VERSION.clear();
    restart();
    int inits = 0;
    // Listening after the restart is early enough, because the event comes half a second later.
    gameData().addEventListener(rt::Event::INIT, [&](rt::Event&) {
        ++inits;
        // The version must already be set when the event arrives, so that a listener can read it.
        EXPECT_EQ(Framework::current().data->VERSION, "2.59.0");
    });
    advance(499ms);
    EXPECT_EQ(inits, 0);
    EXPECT_TRUE(Framework::current().data->VERSION.empty());
    advance(1ms);
    EXPECT_EQ(inits, 1);
    advance(5s);
    EXPECT_EQ(inits, 1);
}

TEST_F(GameDataTest, OptionsAreReadAtStartAndSavedOnRequest) {
    EXPECT_FALSE(gameData().option_mute);
    gameData().option_mute = true;
    gameData().option_notifi = true;
    // The options are plain fields, so setting them saves nothing by itself.
    gameData().saveOption();
    restart();
    EXPECT_TRUE(gameData().option_mute);
    EXPECT_TRUE(gameData().option_notifi);
}

TEST_F(GameDataTest, LevelInitSetsTheNeedsAndThePetsLooks) {
    struct Case {
        int stage;
        std::uint32_t superAgg;
        double needs;
    };
    // At stage 0 the needs start at 0 even with the upgrade. Stages 1 and 2 start at 60 without
    // it, and stage 4 with it starts at 100.
    for (const auto& c : {Case{0, 1, 0}, Case{1, 0, 60}, Case{2, 0, 60}, Case{4, 1, 100}}) {
        UpgradeManager::data().setLevel(UpgradeManager::TYPE_SUPER_AGG, c.superAgg);
        record().isClear = c.stage;
        gameData().levelInit();
        EXPECT_EQ(gameData().hunger, c.needs) << c.stage;
        EXPECT_EQ(gameData().clean, c.needs) << c.stage;
    }

    record().firstName = "Pip";
    record().custom_head = 2;
    record().custom_eye = 3;
    record().custom_etc = 4;
    int changes = 0;
    // Added after the record is filled, so the count covers the one levelInit() call below.
    gameData().custom->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    gameData().levelInit();
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(gameData().custom->name, "Pip");
    EXPECT_EQ(gameData().custom->head(), 2u);
    EXPECT_EQ(gameData().custom->eye(), 3u);
    EXPECT_EQ(gameData().custom->etc(), 4u);
    // No body was saved in the record, so the pet has the default one.
    EXPECT_EQ(gameData().custom->body(), 0u);
}

TEST_F(GameDataTest, ThePetWearsTheSavedLooksFromStartUpUntilTheGameIsWiped) {
    // The title and the egg show the pet before any game scene.
    record().custom_head = 2;
    record().custom_eye = 3;
    record().custom_etc = 4;
    gameData().memorySave();
    restart();
    EXPECT_EQ(gameData().custom->head(), 2u);
    EXPECT_EQ(gameData().custom->eye(), 3u);
    EXPECT_EQ(gameData().custom->etc(), 4u);
    // A wipe must also undress the pet already in memory, not just empty the record.
    gameData().memoryReset();
    EXPECT_EQ(gameData().custom->head(), 0u);
    EXPECT_EQ(gameData().custom->eye(), 0u);
    EXPECT_EQ(gameData().custom->etc(), 0u);
}

TEST_F(GameDataTest, NeedsChangeByStage) {
    struct Case {
        int stage;
        // The change under test is a member function of the game data, called on the live object
        // below.
        void (GameData::*change)();
        double hunger, clean;
        double hungerAfter, cleanAfter;
    };
    // foodUp adds 60 and cleanUp adds 2: at stage 0 they reach 130 and 101, at stage 2 both stop
    // at 100. gameUp takes 0.5 from each need, which brings a clean of 0 to -0.5, but with both at
    // 0 or below it changes nothing. timeDown takes 2 from each and may go below 0.
    const Case cases[] = {
        // Without the needs bars nothing clamps.
        {0, &GameData::foodUp, 70, 0, 130, 0},   {2, &GameData::foodUp, 70, 0, 100, 0},
        {0, &GameData::cleanUp, 0, 99, 0, 101},  {2, &GameData::cleanUp, 0, 99, 0, 100},
        {2, &GameData::cleanUp, 0, 100, 0, 100}, {0, &GameData::gameUp, 10, 0, 9.5, -0.5},
        {0, &GameData::gameUp, 0, 0, 0, 0},      {0, &GameData::gameUp, -1, -3, -1, -3},
        {0, &GameData::timeDown, 1, 50, -1, 48},
    };
    for (const auto& c : cases) {
        record().isClear = c.stage;
        gameData().hunger = c.hunger;
        gameData().clean = c.clean;
        (gameData().*c.change)();
        // The message gives the row's index in the table.
        EXPECT_EQ(gameData().hunger, c.hungerAfter) << &c - cases;
        EXPECT_EQ(gameData().clean, c.cleanAfter) << &c - cases;
    }
}

TEST_F(GameDataTest, MemoryResetEmptiesTheRecordAndTheDiskButKeepsTheInterval) {
    gameData().clearSave(ClearStage::FIRST_ESCAPE);
    record().firstName = "Pip";
    gameData().memorySave();
    ASSERT_TRUE(recordOnDisk().has_value());
    advance(2s);
    gameData().memoryReset();
    // The file itself goes, not just its contents.
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    EXPECT_FALSE(gameData().haveMemory());
    EXPECT_FALSE(record().firstName.has_value());
    // Within the interval of the last write: this save waits.
    gameData().clearSave(ClearStage::FIRST_ENDING);
    // The write before the reset was two seconds ago and still counts, so a reset is no way round
    // the interval.
    EXPECT_TRUE(gameData().hasPending());
    EXPECT_FALSE(recordOnDisk().has_value());
}

TEST_F(GameDataTest, EscapeLimitLevelIsAtLeastTen) {
    EXPECT_EQ(gameData().getEscapeLimitLevel(), 10u);
    // Asking for the level also stores the minimum in the record.
    EXPECT_EQ(record().ESCAPE_LIMIT_LEVEL, 10);
    record().ESCAPE_LIMIT_LEVEL = 25;
    EXPECT_EQ(gameData().getEscapeLimitLevel(), 25u);
    // NaN must fall back to the minimum as well, and it has to be caught before it is turned into
    // a whole number.
    record().ESCAPE_LIMIT_LEVEL = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(gameData().getEscapeLimitLevel(), 10u);
}

} // namespace
} // namespace game
