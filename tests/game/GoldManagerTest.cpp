/*
 * Runs lemons, keys and gems against a save store in a temporary folder and checks the record, the
 * announcements, the counter and its sounds. Keys and gems pass through guard on their way to and
 * from the record, while lemons are stored as plain numbers. Tests of saved data write the store
 * file or flush the pending save and then restart, because a new run reads its values from disk.
 * Tests of the counter move virtual time to let a count-up finish.
 */
#include "game/GoldManager.h"

#include "game/ClearStage.h"
#include "game/event/ValueEvent.h"
#include "game/framework/Framework.h"
#include "game/media/SoundMaster.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/gpu/ClipSymbol.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuSprite.h"
#include "tests/game/GameCoreFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace game {
namespace {

using namespace std::chrono_literals;

class GoldManagerTest : public testing::GameCoreFixture {
protected:
    // The base set-up has to run first, since sounds() reaches into the runtime that it creates.
    void SetUp() override {
        GameCoreFixture::SetUp();
        // Every cue "plays" under its own class name.
        sounds().setRequireFiles(false);
        // The returned path need not exist, because the sound system has just been told not to
        // require files.
        SoundMaster::setResolver([](const std::string& className) -> std::optional<std::filesystem::path> {
            return std::filesystem::path(className + ".wav");
        });
    }
    void TearDown() override { GameCoreFixture::TearDown(); }

    std::string shown() const { return text("tf_gold")->text(); }
    // Casting to a reference throws std::bad_cast for another kind of sound system, so a wrong
    // set-up fails loudly instead of counting no plays.
    rt::RecordingSoundSystem& sounds() { return dynamic_cast<rt::RecordingSoundSystem&>(runtime().sound()); }
    // Whole names are compared, so "sound_can" does not include plays of "sound_can_loop".
    std::size_t played(const std::string& name) {
        const auto& plays = sounds().plays();
        return static_cast<std::size_t>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.name == name; }));
    }
};

// Guarding a count twice gives it back, so the same function serves for writing and reading. A
// count of zero or more becomes negative, which leaves a stored 0 free to mean that no count was
// written.
TEST(GoldManagerGuardTest, NoCountOfZeroOrMoreIsStoredAsZero) {
    static_assert(GoldManager::GUARD < 0, "the guard must have the sign bit set");
    for (const std::int32_t count : {0, 1, 10, 999, 1'000'000, std::numeric_limits<std::int32_t>::max()}) {
        const std::int32_t stored = GoldManager::guard(count);
        EXPECT_NE(stored, 0) << count;
        EXPECT_LT(stored, 0) << count;
        EXPECT_EQ(GoldManager::guard(stored), count);
    }
    // Pinned: every save ever written depends on this value.
    EXPECT_EQ(GoldManager::guard(0), static_cast<std::int32_t>(0x9E3779B9u));
    // The last byte shows the exclusive or at work: 0xB9 ^ 0x0A = 0xB3.
    EXPECT_EQ(GoldManager::guard(10), static_cast<std::int32_t>(0x9E3779B3u));
}

// What the record holds for keys and gems, and what the player then has.
TEST_F(GoldManagerTest, GuardedCountsReadFromTheRecord) {
    struct Case {
        const char* stored;
        std::int32_t keys;
        std::int32_t storedAfter;
    };
    // The file holds the guarded number as signed decimal text, so it is built here from the
    // function itself.
    const std::string guarded25 = std::to_string(GoldManager::guard(25));
    const Case cases[] = {
        {"", 0, GoldManager::guard(0)},
        {R"(, "key": 0, "gem": 0)", 0, GoldManager::guard(0)},
        {R"(, "key": "many", "gem": 3.5)", 0, GoldManager::guard(0)},
    };
    // Missing, plain zero and wrongly typed entries all give a count of 0, and the record is then
    // put right with guard(0) rather than left as found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each fragment starts with its own comma because it continues the object after "isClear";
        // the empty one leaves valid JSON too.
        writeStoreText(std::string(R"({"data": {"isClear": 4)") + c.stored + "}}");
        restart();
        EXPECT_EQ(gold().key(), c.keys);
        EXPECT_EQ(gold().gem(), c.keys);
        EXPECT_EQ(record().key, c.storedAfter);
        EXPECT_EQ(record().gem, c.storedAfter);
    }
    writeStoreText(R"({"data": {"isClear": 4, "key": )" + guarded25 + R"(, "gem": )" + guarded25 + "}}");
    restart();
    EXPECT_EQ(gold().key(), 25);
    EXPECT_EQ(gold().gem(), 25);

    // A plainly edited count is not the count it looks like.
    writeStoreText(R"({"data": {"isClear": 4, "key": 9999}})");
    restart();
    EXPECT_NE(gold().key(), 9999);
}

TEST_F(GoldManagerTest, KeyAndGemChangesAreSavedGuardedAndAnnouncedWithTheChange) {
    std::vector<std::pair<std::string, std::int64_t>> heard;
    for (const char* type : {GoldManager::CHANGE_KEY, GoldManager::CHANGE_GEM}) {
        gold().addEventListener(type, [&heard](rt::Event& e) {
            // The cast relies on these two event types being sent as ValueEvent. The any_cast
            // throws unless the value is exactly a std::int64_t, so the width of the announced
            // number is checked as well.
            auto& v = static_cast<ValueEvent&>(e);
            heard.emplace_back(e.type(), std::any_cast<std::int64_t>(v.value));
        });
    }
    gold().addKey(10);
    gold().addKey(-3);
    gold().addGem(500);
    EXPECT_EQ(gold().key(), 7);
    // gotKeys holds the latest change, here -3, while the count itself is 10 - 3 = 7.
    EXPECT_EQ(gold().gotKeys(), -3);
    EXPECT_EQ(gold().gem(), 500);
    EXPECT_EQ(record().key, GoldManager::guard(7));
    EXPECT_EQ(record().gem, GoldManager::guard(500));
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {GoldManager::CHANGE_KEY, 10}, {GoldManager::CHANGE_KEY, -3}, {GoldManager::CHANGE_GEM, 500}};
    EXPECT_EQ(heard, expected);

    // Pending changes are handed to the store first, so that the new run finds 7 and 500 on disk.
    gameData().flushPending();
    restart();
    EXPECT_EQ(gold().key(), 7);
    EXPECT_EQ(gold().gem(), 500);

    // Beyond the 32-bit range the count wraps instead of overflowing.
    gold().setKey(std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
    // The low 32 bits of 2,147,483,648 read as a signed number are -2,147,483,648. setKey wraps in
    // this way, whereas the sums made by addKey stop at the end of the range.
    EXPECT_EQ(gold().key(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(GoldManagerTest, KeyAndGemSumsStopAtTheEndsOfTheirRange) {
    constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
    constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
    // Amounts have 64 bits and counts 32, so a sum must neither overflow while it is added nor be
    // cut down when it is stored.
    struct Case {
        std::int64_t start, amount;
        std::int32_t count;
    };
    constexpr auto min32 = std::numeric_limits<std::int32_t>::min();
    constexpr auto max32 = std::numeric_limits<std::int32_t>::max();
    // An overflowing sum would wrap to start - 1 or start + 1 instead.
    const Case cases[] = {{-5, min64, min32}, {5, max64, max32}, {-5, min64 + 4, min32}, {7, -3, 4}};
    // The third row passes the 64-bit limit by just one: -5 + (min64 + 4) = min64 - 1. The last
    // row is an ordinary sum that must stay untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        gold().setKey(c.start);
        gold().addKey(c.amount);
        EXPECT_EQ(gold().key(), c.count);
        gold().setGem(c.start);
        gold().addGem(c.amount);
        EXPECT_EQ(gold().gem(), c.count);
    }
}

TEST_F(GoldManagerTest, LemonAmountsAreFiniteAndTheirSumsSaturate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    struct Case {
        double start, amount, result;
    };
    // NaN and infinite amounts leave the total as it was. Two finite amounts can still add up to
    // infinity, so max + max is held at max.
    const Case cases[] = {{4'980'771, nan, 4'980'771},  {4'980'771, inf, 4'980'771},
                          {4'980'771, -inf, 4'980'771}, {max, max, max},
                          {-max, -max, -max},           {10, -4, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        gold().setGold(c.start);
        gold().addGold(c.amount);
        EXPECT_EQ(gold().gold(), c.result);
        // JSON has no form for NaN or infinity, so a total of that kind could not come back from
        // the file. The largest double must also survive the trip through text without losing a
        // digit.
        gameData().flushPending();
        restart();
        EXPECT_EQ(gold().gold(), c.result) << "after a restart";
    }
}

TEST_F(GoldManagerTest, GemGrantsStopAtTheTopOfTheRangeInsteadOfWrapping) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    gold().addGem(top - 5);
    gold().addGem(1'000'000'000'000);
    EXPECT_EQ(gold().gem(), top);
    // The surplus of the big grant is forgotten: 100 comes off the top of the range, not off the
    // sum that was asked for.
    gold().addGem(-100);
    EXPECT_EQ(gold().gem(), top - 100);
}

TEST_F(GoldManagerTest, ResetZeroesAllThreeThroughTheSetters) {
    gold().setGold(1000);
    gold().addKey(5);
    gold().addGem(6);
    // The listeners are added after the amounts are set, so the three announcements can only come
    // from reset.
    int announcements = 0;
    for (const char* type : {GoldManager::CHANGE_GOLD, GoldManager::CHANGE_KEY, GoldManager::CHANGE_GEM})
        gold().addEventListener(type, [&](rt::Event&) { ++announcements; });
    gold().reset();
    EXPECT_EQ(announcements, 3);
    EXPECT_EQ(gold().gold(), 0);
    EXPECT_EQ(gold().key(), 0);
    EXPECT_EQ(gold().gem(), 0);
    EXPECT_EQ(record().gold, 0);
}

TEST_F(GoldManagerTest, EscapeKeys) {
    struct Case {
        std::int32_t types;
        std::uint32_t superKey;
        double returnKey;
        std::int32_t total;
    };
    // Each super key level in these rows adds a tenth, and fractions are cut: 250 * 1.3 = 325, and
    // 1125 * 1.1 = 1237.5 gives 1237. With nothing opened there is nothing to raise, so level 3
    // still pays 0.
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 3, 0, 0}, {1, 0, 3, 3}, {20, 0, 250, 250}, {20, 3, 250, 325}, {45, 1, 1125, 1237},
    };
    for (const auto& c : cases) {
        UpgradeManager::data().setLevel(UpgradeManager::TYPE_SUPER_KEY, c.superKey);
        // The level is set before both calls, yet getReturnKey gives 250 at level 0 and at level
        // 3; only getTotalKey2 applies it.
        EXPECT_EQ(GoldManager::getReturnKey(static_cast<std::uint32_t>(c.types)), c.returnKey) << c.types;
        EXPECT_EQ(GoldManager::getTotalKey2(c.types), c.total) << c.types << " " << c.superKey;
    }
    // The player's level decides what an escape pays now.
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SUPER_KEY, 0);
    // Twenty opened types must match the row with 20 types above. The super key went back to 0
    // first, because the level 1 left by the last row would make it 275.
    for (std::uint32_t p = 0; p < 20; ++p)
        UpgradeManager::data().setLevel(UpgradeManager::AR_TYPE[p], 1);
    EXPECT_EQ(GoldManager::getTotalKey(), 250);
}

TEST(GoldManagerTextTest, LongFormFractionAndFontSize) {
    struct Case {
        double v;
        const char* longText;
        const char* fraction;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Below 1 the long text is empty, so 0.5 appears as "50%" alone. Negative and non-finite
    // values give an empty text and "0%"; the half in -5.5 is not shown.
    const Case cases[] = {
        {0, "", "0%"},
        {0.5, "", "50%"},
        {0.999, "", "99%"},
        {1, "1", "0%"},
        {999, "999", "0%"},
        {1000, "1,000", "0%"},
        {1001.25, "1,001", "25%"},
        // The fraction is cut, not rounded: 1234567.89 is held as 1234567.8899999…
        {1234567.89, "1,234,567", "88%"},
        {1000000, "1,000,000", "0%"},
        {1e15, "1,000,000,000,000,000", "0%"},
        {inf, "", "0%"},
        {-inf, "", "0%"},
        {std::numeric_limits<double>::quiet_NaN(), "", "0%"},
        {-5.5, "", "0%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GoldManager::longForm(c.v), c.longText) << c.v;
        EXPECT_EQ(GoldManager::fractionText(c.v), c.fraction) << c.v;
    }
    // The lengths lie on both sides of each size step, such as 14 and 15 or 30 and 31.
    // "999,999,999,999" has 15 characters and gets size 27.
    const std::pair<std::size_t, int> sizes[] = {{0, 30},  {14, 30}, {15, 27}, {16, 27}, {17, 24},
                                                 {18, 22}, {19, 15}, {30, 15}, {31, 11}, {400, 11}};
    for (const auto& [length, size] : sizes)
        EXPECT_EQ(GoldManager::longFontSize(length), size) << length;
}

TEST_F(GoldManagerTest, FirstDisplayIsImmediateAndARiseCountsUpOverOneSecond) {
    // Before this stage the counter stays empty, so the texts below could not be compared.
    gameData().clearSave(ClearStage::FIRST_ENDING);
    gold().setGold(250);
    EXPECT_EQ(shown(), "250");
    EXPECT_EQ(counter().goldDetail(), 250);

    gold().setGold(400);
    // No frame has run since the change, so the old text still stands.
    EXPECT_EQ(shown(), "250");
    advance(500ms);
    EXPECT_GT(counter().goldDetail(), 250);
    EXPECT_LT(counter().goldDetail(), 400);
    // Together with the 500 ms above this makes 1,100 ms, just past the one-second count-up.
    advance(600ms);
    EXPECT_EQ(counter().goldDetail(), 400);
    EXPECT_EQ(shown(), "400");

    // A purchase shows at once.
    gold().setGold(300);
    EXPECT_EQ(shown(), "300");
    EXPECT_EQ(text("tf_gold_short")->text(), "300");
}

TEST_F(GoldManagerTest, AChangeDuringACountUpRestartsItFromThePreviousTarget) {
    gameData().clearSave(ClearStage::FIRST_ENDING);
    // The first amount shows at once, so the count-up that gets interrupted is the one from 100 to
    // 200.
    gold().setGold(100);
    gold().setGold(200);
    advance(300ms);
    gold().setGold(300);
    // The counter jumps to the previous target and counts on from there.
    EXPECT_EQ(counter().goldDetail(), 200);
    // The restarted count-up takes its own full second, whatever time the first one had used.
    advance(1100ms);
    EXPECT_EQ(counter().goldDetail(), 300);
}

TEST_F(GoldManagerTest, ARiseOfTheWholePartDropsCansAndLongCountersLoopThem) {
    gameData().clearSave(ClearStage::FIRST_ENDING);
    gold().setGold(990);
    // Drops whatever the first display may have played, so that only the rise to 999 is counted.
    sounds().clearPlays();

    // Up to four characters of long text: one can per whole step of the count-up.
    gold().setGold(999);
    advance(1100ms);
    EXPECT_GE(played("sound_can"), 1u);
    // From 990 to 999 there are nine whole steps. One frame may cross several of them, so fewer
    // cans are fine but more are not.
    EXPECT_LE(played("sound_can"), 9u);
    EXPECT_EQ(played("sound_can_loop"), 0u);

    // From "1,000" on the loop plays, once, while the steps keep coming.
    sounds().clearPlays();
    // The count leaves 999 and its text reaches five characters with "1,000", which switches from
    // single cans to the loop.
    gold().setGold(1500);
    advance(1100ms);
    EXPECT_EQ(played("sound_can"), 0u);
    EXPECT_EQ(played("sound_can_loop"), 1u);

    // Falls and rises within the same whole lemon make no sound.
    gold().setGold(1e12);
    advance(1100ms);
    sounds().clearPlays();
    // Both amounts have the whole part 999,999,999,995, so the rise of 0.5 crosses no whole lemon.
    // A double still holds halves exactly at this size.
    gold().setGold(1e12 - 5);
    gold().setGold(1e12 - 4.5);
    advance(1100ms);
    EXPECT_TRUE(sounds().plays().empty());
    EXPECT_EQ(shown(), "999,999,999,995");
}

TEST_F(GoldManagerTest, CounterLookFollowsStageAndFirstUpgrades) {
    gold().setGold(50);
    // An amount is there, but before the first ending the counter is hidden and its text is not
    // even filled in.
    EXPECT_EQ(text("tf_gold")->alpha(), 0);
    EXPECT_FALSE(text("tf_gold_sub")->visible());
    EXPECT_EQ(viewBG()->alpha(), 0);
    EXPECT_EQ(shown(), "");

    gameData().clearSave(ClearStage::FIRST_ENDING);
    // The amount has not changed since the stage was cleared, so the redraw is asked for directly.
    counter().updateGold();
    EXPECT_EQ(text("tf_gold")->alpha(), 1);
    EXPECT_EQ(text("tf_gold_sub")->alpha(), 0);
    // Frame 2 carries the label "first" in the fixture's two-frame background.
    EXPECT_EQ(viewBG()->currentFrame(), 2);

    // Both levels are in place before the amount changes, so the redraw that follows already finds
    // them.
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_BALL1, 1);
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SEC1, 1);
    gold().setGold(50.5);
    advance(1100ms);
    EXPECT_EQ(text("tf_gold_sub")->alpha(), 1);
    // The 50% is the fraction .5 of 50.5, not its 50 whole lemons.
    EXPECT_EQ(text("tf_gold_sub")->text(), "50%");
    EXPECT_EQ(viewBG()->currentFrame(), 1);
}

TEST_F(GoldManagerTest, TheCanPileFollowsTheOpenedUpgradeTypes) {
    auto area = std::make_shared<rt::gpu::GpuSprite>();
    // The clip has neither sequences nor placements, as only its name, visibility and frame are
    // looked at.
    auto pile = std::make_shared<rt::gpu::GpuClip>(std::make_shared<const rt::gpu::ClipSymbol>(
        "pile", 43, std::vector<rt::gpu::ClipSymbol::Sequence>{}, std::vector<int>{},
        std::vector<rt::gpu::ClipSymbol::Placement>{}));
    pile->setName("mc_can_pile");
    area->addChild(pile);
    // The area hangs on the root as a property and is not one of its children, so the pile has to
    // be reached through that property.
    Framework::current().root->setDynamicProperty("area", area);
    // The manager hears the economy from its first use on.
    gold();

    struct Case {
        std::uint32_t types;
        bool visible;
        int frame;
    };
    // From three types on the frame is the number of types less two: 3 gives 1, 4 gives 2 and 45
    // gives 43. Below three the pile is hidden.
    for (const auto& c :
         {Case{0, false, 0}, Case{2, false, 0}, Case{3, true, 1}, Case{4, true, 2}, Case{45, true, 43}}) {
        // Clears the levels of the row before, so that each row counts only its own types.
        UpgradeManager::data().reset();
        for (std::uint32_t p = 0; p < c.types; ++p)
            UpgradeManager::data().setLevel(UpgradeManager::AR_TYPE[p], 1);
        // A type's first level is announced on the economy's dispatcher.
        UpgradeManager::dispatcher()->dispatchEvent(rt::Event(rt::Event::CHANGE));
        EXPECT_EQ(pile->visible(), c.visible) << c.types;
        // The frame of a hidden pile is left open; the 0 in those rows is only a filler.
        if (c.visible) {
            EXPECT_EQ(pile->currentFrame(), c.frame) << c.types;
            EXPECT_FALSE(pile->isPlaying());
        }
    }
}

TEST_F(GoldManagerTest, LemonsReadFromTheRecordOnce) {
    writeStoreText(R"({"data": {"isClear": 2, "gold": 12.5}})");
    restart();
    EXPECT_EQ(gold().gold(), 12.5);
    // Text where a number belongs is read as 0 lemons, and the record is corrected to 0 as well.
    writeStoreText(R"({"data": {"isClear": 2, "gold": "NaN"}})");
    restart();
    EXPECT_EQ(gold().gold(), 0);
    EXPECT_EQ(record().gold, 0);
}

} // namespace
} // namespace game
