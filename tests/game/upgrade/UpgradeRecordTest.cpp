#include "game/framework/GameData.h"
#include "runtime/MovieClip.h"
#include "tests/game/upgrade/UpgradeFixture.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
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

TEST_F(UpgradeRecordStore, ABurstOfChangesIsWrittenWithTheRecord500msAfterTheFirst) {
    gold().setGold(100);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    advance(100ms);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    advance(100ms);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_SEC1));

    advance(299ms);
    EXPECT_FALSE(levelsOnDisk()) << "still inside the delay after the first change";
    advance(1ms);
    const auto stored = levelsOnDisk();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["ball1"], 2);
    EXPECT_EQ((*stored)["sec1"], 1);
    EXPECT_EQ((*recordOnDisk())["gold"], gold().gold()) << "the lemons paid are written with the levels";

    // That was the only write: nothing pending rewrites the file later.
    std::filesystem::remove(storeFile(UpgradeRecord::STORE_NAME));
    advance(2s);
    EXPECT_FALSE(levelsOnDisk());
}

// A purchase every 250 ms used to postpone the level write for as long as it went on, while the
// lemons paid reached the disk every 10 s.
TEST_F(UpgradeRecordStore, PurchasesInQuickSuccessionNeverWaitMoreThan500ms) {
    gold().setGold(1e12);
    for (int i = 1; i <= 40; ++i) {
        ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
        advance(250ms);
        const auto stored = levelsOnDisk();
        if (i == 1)
            continue;
        ASSERT_TRUE(stored) << i;
        EXPECT_GE((*stored)["ball1"].get<int>(), i - 2) << "after purchase " << i;
        // Whatever the disk holds, its lemons and levels are of one moment.
        const double paid = 1e12 - (*recordOnDisk())["gold"].get<double>();
        double price = 0;
        for (std::uint32_t level = 0; level < (*stored)["ball1"].get<std::uint32_t>(); ++level)
            price += UM::getPay(UM::TYPE_BALL1, level);
        EXPECT_EQ(paid, price) << "after purchase " << i;
    }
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
                     2, false},
        // Read whole, it overflowed the stack when the levels were copied; the store sets the
        // file aside instead.
        DamagedStore{"nested too deep",
                     R"({"data": {"ball1": 4, "later": )" + std::string(60'000, '[') +
                         std::string(60'000, ']') + "}}",
                     0, 0, 0, false}),
    [](const auto& info) {
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Two purchases, each written as one revision of both stores; then what a kill at some point of
// the second write leaves on disk. A restart finds the pair before the purchase or the pair after it.
TEST_F(UpgradeRecordStore, AKillBetweenTheTwoStoresSettlesOnOneMoment) {
    namespace fs = std::filesystem;
    const fs::path record = storeFile(GameData::STORE_NAME);
    const fs::path recordGood = fs::path(record) += ".good";
    struct Case {
        const char* what;
        std::function<void()> kill;
        bool after;
    };
    const Case cases[] = {
        {"after the level store, before the record",
         [&] { fs::copy_file(recordGood, record, fs::copy_options::overwrite_existing); }, false},
        {"between the record's own two renames", [&] { fs::remove(record); }, false},
        {"after both", [] {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(record.parent_path()))
            fs::remove_all(entry.path());
        restart();
        gold().setGold(1000);
        ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
        UM::flushPending();
        const double before = gold().gold();
        ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
        UM::flushPending();
        const double after = gold().gold();
        runtime().stores().waitUntilWritten();
        c.kill();
        restart();
        EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), c.after ? 2u : 1u);
        EXPECT_EQ(gold().gold(), c.after ? after : before);
    }
}

// Once the record's write interval has passed, paying used to write the record at once, half a
// second before the level it paid for.
TEST_F(UpgradeRecordStore, ThePriceReachesTheDiskOnlyWithTheLevel) {
    gold().setGold(1000);
    gameData().flushPending();
    advance(11s);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    EXPECT_EQ((*recordOnDisk())["gold"], 1000);
    advance(500ms);
    EXPECT_EQ((*recordOnDisk())["gold"], gold().gold());
    EXPECT_EQ((*levelsOnDisk())["ball1"], 1);
}

// One bad byte in the save record used to start a new game beside the levels bought in the old one.
TEST_F(UpgradeRecordStore, ADamagedRecordOpensItsLastGoodCopyAndTheLevelsFollowIt) {
    namespace fs = std::filesystem;
    gameData().clearSave(2);
    gold().setGold(1000);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    UM::flushPending();
    const double before = gold().gold();
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    UM::flushPending();
    runtime().stores().waitUntilWritten();
    {
        std::fstream record(storeFile(GameData::STORE_NAME), std::ios::in | std::ios::out | std::ios::binary);
        record.seekp(3);
        record.put('\0');
    }
    restart();
    EXPECT_EQ(record().isClear, 2);
    EXPECT_EQ(gold().gold(), before);
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 1u);
    EXPECT_EQ(filesKeptAside(), 1);
}

TEST_F(UpgradeRecordStore, AKillAfterAResetComesBackToTheReset) {
    namespace fs = std::filesystem;
    gold().setGold(1000);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    UM::flushPending();
    UM::memoryReset();
    gameData().flushPending();
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    UM::flushPending();
    runtime().stores().waitUntilWritten();
    // Killed after the level store, before the record: the record is the one of the reset.
    const fs::path record = storeFile(GameData::STORE_NAME);
    fs::copy_file(fs::path(record) += ".good", record, fs::copy_options::overwrite_existing);
    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 0u);
}

// A background app may be ended without notice: a purchase there is on disk, whole, at once.
TEST_F(UpgradeRecordStore, InTheBackgroundAPurchaseIsWrittenWholeAtOnce) {
    gold().setGold(1000);
    Framework::current().root->dispatchEvent(rt::Event(rt::Event::DEACTIVATE));
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    ASSERT_TRUE(levelsOnDisk());
    EXPECT_EQ((*levelsOnDisk())["ball1"], 1);
    EXPECT_EQ((*recordOnDisk())["gold"], gold().gold());
}

TEST_F(UpgradeRecordStore, StoresWithoutRevisionsStillLoad) {
    writeLevelRecord({{"ball1", 3}, {"sec1", 2}});
    writeStoreText(R"({"data": {"isClear": 2, "gold": 50}})");
    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 3u);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 2u);
    EXPECT_EQ(gold().gold(), 50);
}

TEST_F(UpgradeRecordStore, AFailedWriteStaysPendingUntilAWriteSucceeds) {
    namespace fs = std::filesystem;
    gold().setGold(100);
    gameData().flushPending();
    // A folder where the level store should be makes every write of it fail, as a full disk does.
    const fs::path levels = storeFile(UpgradeRecord::STORE_NAME);
    fs::create_directory(levels);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    advance(500ms);
    UM::flushPending();
    EXPECT_EQ((*recordOnDisk())["gold"], 100) << "the price is not written without the level";

    fs::remove(levels);
    advance(10s);
    ASSERT_TRUE(levelsOnDisk());
    EXPECT_EQ((*levelsOnDisk())["ball1"], 1);
    EXPECT_EQ((*recordOnDisk())["gold"], gold().gold());
    restart();
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 1u);
}

} // namespace
} // namespace game
