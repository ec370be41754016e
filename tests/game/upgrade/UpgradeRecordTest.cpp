#include "runtime/MovieClip.h"
#include "tests/game/upgrade/UpgradeFixture.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <set>
#include <string>

namespace game {
namespace {

using namespace std::chrono_literals;
using UM = UpgradeManager;

using UpgradeRecordStore = testing::UpgradeFixture;

TEST_F(UpgradeRecordStore, EarlierNamesMoveAndVanishAtTheNextWrite) {
    writeLevelRecord({{"ball", 3}, {"sec", 2}});
    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 3);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 2);
    EXPECT_EQ(levelsOnDisk()->value("ball", 0), 3) << "reading writes nothing";

    ASSERT_TRUE(UM::upgrade(UM::TYPE_SEC_RATE));
    advance(500ms);
    const auto stored = levelsOnDisk();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["ball1"], 3);
    EXPECT_EQ((*stored)["sec1"], 2);
    EXPECT_FALSE(stored->contains("ball"));
    EXPECT_FALSE(stored->contains("sec"));
}

TEST_F(UpgradeRecordStore, AnEarlierNameWinsOverThePresentOne) {
    writeLevelRecord({{"ball", 5}, {"ball1", 2}, {"quality", 0}, {"quality1", 4}});
    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 5);
    EXPECT_EQ(UM::getLevel(UM::TYPE_QUALITY1), 4) << "a zero under the earlier name moves nothing";
}

TEST_F(UpgradeRecordStore, LevelsSurviveARestartExceptTheUnstoredOnes) {
    setLevel(UM::TYPE_BALL1, 7);
    setLevel(UM::TYPE_QUALITY15, 2);
    setLevel(UM::TYPE_SUPER_PREMIUM, 3);
    setLevel(UM::TYPE_SUPER_KEY, 1);
    setLevel(UM::TYPE_KEY, 1);
    setLevel(UM::TYPE_SUPER_SEC, 4);
    setLevel(UM::TYPE_SEC2, 20);
    ASSERT_TRUE(UM::upgrade20(UM::TYPE_SEC2));
    UM::data().sec_rate = 12.5;
    UM::flushPending();

    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 7);
    EXPECT_EQ(UM::getLevel(UM::TYPE_QUALITY15), 2);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_PREMIUM), 3);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_KEY), 1);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC_RATE), 12.5);
    EXPECT_EQ(UM::getLv20(UM::TYPE_SEC2), 1);
    EXPECT_EQ(UM::getLevel(UM::TYPE_KEY), 0);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_SEC), 0);
}

TEST_F(UpgradeRecordStore, AWrittenRecordHoldsTheStoredNamesAndTheClaims) {
    setLevel(UM::TYPE_SEC2, 20);
    ASSERT_TRUE(UM::upgrade20(UM::TYPE_SEC2));
    advance(500ms);
    const auto stored = levelsOnDisk();
    ASSERT_TRUE(stored);

    // The store keeps its names sorted on disk; the record holds exactly the 52 stored names.
    std::set<std::string> expected = {UpgradeRecord::LV20_KEY};
    for (const auto type : UpgradeRecord::storedTypes())
        expected.insert(UM::typeToString(type));
    EXPECT_EQ(expected.size(), 53u);
    std::set<std::string> names;
    for (const auto& [name, value] : stored->items())
        names.insert(name);
    EXPECT_EQ(names, expected);

    const auto& order = UpgradeRecord::storedTypes();
    EXPECT_EQ(order[0], UM::TYPE_BALL1);
    EXPECT_EQ(order[44], UM::TYPE_QUALITY15);
    EXPECT_EQ(order[45], UM::TYPE_SEC_RATE);
    EXPECT_EQ(order[46], UM::TYPE_SUPER_KEY);
    EXPECT_EQ(order[47], UM::TYPE_SUPER_AGG);
    EXPECT_EQ(order[51], UM::TYPE_SUPER_PREMIUM);

    const nlohmann::json claims = {nullptr, nullptr, nullptr, nullptr, nullptr, 1};
    EXPECT_EQ((*stored)[UpgradeRecord::LV20_KEY], claims);
}

TEST_F(UpgradeRecordStore, ABurstOfChangesIsWrittenOnce500msAfterTheLast) {
    gold().setGold(100);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    advance(100ms);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    advance(100ms);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_SEC1));

    advance(499ms);
    EXPECT_FALSE(levelsOnDisk()) << "still inside the quiet time after the third change";
    advance(1ms);
    const auto stored = levelsOnDisk();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["ball1"], 2);
    EXPECT_EQ((*stored)["sec1"], 1);

    // That was the only write: nothing pending rewrites the file later.
    std::filesystem::remove(storeFile(UpgradeRecord::STORE_NAME));
    advance(2s);
    EXPECT_FALSE(levelsOnDisk());
}

TEST_F(UpgradeRecordStore, APendingChangeIsWrittenWhenTheAppLeavesTheForeground) {
    auto root = std::make_shared<rt::MovieClip>();
    Framework::current().root = root;
    UM::init();
    setLevel(UM::TYPE_SEC1, 1);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_SEC_RATE));
    root->dispatchEvent(rt::Event(rt::Event::DEACTIVATE));
    EXPECT_EQ(levelsOnDisk()->value("sec_rate", 0.0), 1);
    Framework::current().root.reset();

    // And by the shutdown's call.
    ASSERT_TRUE(UM::upgrade(UM::TYPE_SEC_RATE));
    UM::flushPending();
    EXPECT_EQ(levelsOnDisk()->value("sec_rate", 0.0), 3);
}

TEST_F(UpgradeRecordStore, MemoryResetEmptiesTheStoreUntilTheNextWrite) {
    setLevel(UM::TYPE_BALL1, 4);
    setLevel(UM::TYPE_KEY, 1);
    setLevel(UM::TYPE_SUPER_AGG, 1);
    setLevel(UM::TYPE_SEC2, 20);
    ASSERT_TRUE(UM::upgrade20(UM::TYPE_SEC2));
    UM::data().sec_rate = 3;
    gameData().memoryLoad().ar.push_back({"pet", 1, false});
    UM::flushPending();
    ASSERT_TRUE(levelsOnDisk());

    UM::memoryReset();
    EXPECT_FALSE(onDisk(UpgradeRecord::STORE_NAME));
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 0);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC_RATE), 0);
    EXPECT_EQ(UM::getLv20(UM::TYPE_SEC2), 0);
    EXPECT_EQ(UM::getLevel(UM::TYPE_KEY), 1);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_AGG), 1);
    EXPECT_TRUE(gameData().memoryLoad().ar.empty());
    advance(1s);
    EXPECT_FALSE(onDisk(UpgradeRecord::STORE_NAME)) << "a reset schedules no write";

    UM::memorySuperReset();
    EXPECT_EQ(UM::getLevel(UM::TYPE_KEY), 0);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_AGG), 0);
}

TEST_F(UpgradeRecordStore, NamelessTypesReadZero) {
    EXPECT_EQ(UM::getLevel(50), 0);
    EXPECT_EQ(UM::getLv20(50), 0);
    EXPECT_EQ(UM::getLv20(std::numeric_limits<std::uint32_t>::max()), 0);
}

TEST_F(UpgradeRecordStore, NonFiniteAmountSurvivesAWrite) {
    UM::data().sec_rate = INFINITY;
    UM::adUpgrade(UM::TYPE_BALL1);
    UM::flushPending();
    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC_RATE), INFINITY);
}

// A store the game cannot make sense of, as a crash of an earlier version or a hand edit leaves it.
struct DamagedStore {
    const char* what;
    std::string text;
    std::uint32_t ball1;
    std::uint32_t sec1;
    std::int32_t claimOfSec2;
    bool keptAside;
};

// Test listings name a case by what is wrong with its store, not by its bytes.
[[maybe_unused]] void PrintTo(const DamagedStore& c, std::ostream* os) {
    *os << c.what;
}

/// 100,000 claims of 2: far more entries than there are type numbers.
std::string longClaimsList() {
    std::string list = "2";
    for (int i = 1; i < 100000; ++i)
        list += ",2";
    return list;
}

class UpgradeDamagedStore : public testing::UpgradeFixture,
                            public ::testing::WithParamInterface<DamagedStore> {};

TEST_P(UpgradeDamagedStore, ReadsWhatItCanAndKeepsTheRestAside) {
    const auto& c = GetParam();
    writeLevelStoreText(c.text);
    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), c.ball1);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), c.sec1);
    EXPECT_EQ(UM::getLv20(UM::TYPE_SEC2), c.claimOfSec2);

    // The game goes on: a purchase is written, and whatever could not be read is still there.
    gold().setGold(1e9);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    UM::flushPending();
    const auto store = onDisk(UpgradeRecord::STORE_NAME);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->contains(UpgradeRecord::UNREADABLE_PROPERTY), c.keptAside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeDamagedStore,
    ::testing::Values(
        DamagedStore{"not JSON", "{\"data\": {\"ball1\": 4,", 0, 0, 0, false},
        DamagedStore{"empty file", "", 0, 0, 0, false},
        DamagedStore{"no data", R"({"other": 1})", 0, 0, 0, false},
        DamagedStore{"data is text", R"({"data": "ball1=4"})", 0, 0, 0, true},
        DamagedStore{"data is a list", R"({"data": [4, 2]})", 0, 0, 0, true},
        DamagedStore{"wrong types", R"({"data": {"ball1": "lots", "sec1": 4, "data_lv20": {"5": 1}}})", 0, 4,
                     0, true},
        DamagedStore{"booleans", R"({"data": {"ball1": true, "sec1": 2}})", 0, 2, 0, true},
        DamagedStore{"out of range", R"({"data": {"ball1": -5, "sec1": 1e300}})", 0, 4294967295u, 0, false},
        DamagedStore{"fractions", R"({"data": {"ball1": 2.7, "sec1": 0.5}})", 2, 0, 0, false},
        DamagedStore{"claims",
                     R"({"data": {"ball1": 1, "sec2": 60, "data_lv20": [null, -1, "x", 1e12, null, 3]}})", 1,
                     0, 3, true},
        DamagedStore{"huge claims list",
                     R"({"data": {"ball1": 1, "sec2": 40, "data_lv20": [)" + longClaimsList() + "]}}", 1, 0,
                     2, false}),
    [](const auto& info) {
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

} // namespace
} // namespace game
