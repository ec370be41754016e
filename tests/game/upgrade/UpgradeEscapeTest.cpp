/*
 * Checks the escape, which ends a run: it pays keys for the player level, resets the lemons and
 * the normal levels, and keeps the key shop. Each test prepares the state, calls UM::escape() and
 * reads the wallet, the levels and the save record afterwards. A player level of 20 has to be
 * reached again before each call, because an escape takes the level back to 2. The last tests
 * cover the escape counter and the shadow value that decides whether it may rise.
 */
#include "game/utils/ShadowGuard.h"
#include "tests/game/upgrade/UpgradeFixture.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace game {
namespace {

using namespace std::chrono_literals;
using UM = UpgradeManager;

class UpgradeEscape : public testing::UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        setStage(4);
    }
    // A reference to the record held in memory, so changes made through it are what the next
    // escape finds.
    SaveRecord& record() { return gameData().memoryLoad(); }
};

TEST_F(UpgradeEscape, KeysByPlayerLevelBonusAndDouble) {
    // The amounts fit level * (level + 5) / 2, plus 10 percent per bonus level, then doubled.
    // Level 21 gives 21 * 26 / 2 = 273; level 45 with bonus 2 and the double gives 1125 * 1.2 * 2
    // = 2700.
    const struct {
        std::uint32_t playerLevel;
        std::uint32_t keyBonus;
        bool doubled;
        std::int32_t keys;
    } cases[] = {
        {20, 0, false, 250}, {20, 0, true, 500},   {20, 1, false, 275}, {20, 3, false, 325},
        {21, 0, false, 273}, {45, 0, false, 1125}, {45, 2, true, 2700},
    };
    for (const auto& c : cases) {
        reachPlayerLevel(c.playerLevel);
        setLevel(UM::TYPE_SUPER_KEY, c.keyBonus);
        gameData().isDoubleEscape = c.doubled;
        // Keys pile up over the rows, so the payout is taken as a difference; gotKeys() holds the
        // last payout alone.
        const auto before = gold().key();
        UM::escape();
        EXPECT_EQ(gold().key() - before, c.keys) << "level " << c.playerLevel << " bonus " << c.keyBonus;
        EXPECT_EQ(gold().gotKeys(), c.keys);
        EXPECT_FALSE(gameData().isDoubleEscape) << "the double is spent";
    }
}

TEST_F(UpgradeEscape, ResetsTheRunAndKeepsTheKeyShop) {
    reachPlayerLevel(30);
    setLevel(UM::TYPE_BALL1, 40);
    ASSERT_TRUE(UM::upgrade20(UM::TYPE_BALL1));
    UM::data().sec_rate = 500;
    for (auto type : UM::AR_TYPE_SUPER)
        setLevel(type, 2);
    // Set apart from the loop because AR_TYPE_SUPER does not include the key bonus.
    setLevel(UM::TYPE_SUPER_KEY, 1);
    gold().setGold(1e12);
    gold().setGem(7);
    record().ar.push_back({"pet", 2, true});
    record().SAVE_SCROLL_Y = -340.0;

    UM::escape();

    // The new run starts with 1 lemon and with ball1 and sec1 at level 1, which is why
    // getTutorial() gives 2 below.
    EXPECT_EQ(gold().gold(), 1);
    EXPECT_EQ(gold().gem(), 7);
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 1);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 1);
    EXPECT_EQ(UM::getLevel(UM::TYPE_QUALITY1), 0);
    EXPECT_EQ(UM::getTutorial(), 2u);
    EXPECT_EQ(UM::getLv20(UM::TYPE_BALL1), 0);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC_RATE), 0);
    for (auto type : UM::AR_TYPE_SUPER)
        EXPECT_EQ(UM::getLevel(type), 2) << UM::typeToString(type);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_KEY), 1);
    EXPECT_TRUE(record().ar.empty());
    EXPECT_EQ(record().SAVE_SCROLL_Y, 0.0);
    EXPECT_EQ(record().isClear, 4);

    // The types bought again pay their key again.
    gold().setGold(10);
    const auto keys = gold().key();
    EXPECT_TRUE(UM::upgrade(UM::TYPE_QUALITY1));
    // Quality1 went back to level 0, so buying it is a first level again.
    EXPECT_EQ(gold().key(), keys + 1);
}

TEST_F(UpgradeEscape, BelowTheLimitNothingHappens) {
    reachPlayerLevel(19);
    gold().setGold(500);
    UM::escape();
    EXPECT_EQ(gold().key(), 0);
    EXPECT_EQ(gold().gold(), 500);
    EXPECT_EQ(UM::getTutorial(), 19u);
    EXPECT_EQ(record().count_escape2, 0);
}

TEST_F(UpgradeEscape, BothStoresAreOnDiskWhenItReturns) {
    // A save just before the escape puts the save record under its 10-second rule.
    reachPlayerLevel(20);
    setLevel(UM::TYPE_SUPER_FACTORY, 3);
    gold().setGold(5000);
    advance(2s);
    // Only 2 seconds after the save before it, so escape() has to write to disk without waiting
    // for the rule to run out.
    gold().setGold(6000);

    UM::escape();

    const auto saved = onDisk(GameData::STORE_NAME);
    ASSERT_TRUE(saved);
    // Read from the stored text and not from memory, so it shows what a relaunch would find.
    const auto restored = SaveRecord::fromJson((*saved)[GameData::STORE_PROPERTY]);
    EXPECT_EQ(restored.gold, 1);
    // The stored key count is in guarded form, and guard() turns it back into the plain number.
    EXPECT_EQ(GoldManager::guard(restored.key), 250);
    EXPECT_EQ(restored.count_escape2, 1);
    const auto levels = levelsOnDisk();
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)["ball1"], 1);
    EXPECT_EQ((*levels)["quality1"], 0);
    EXPECT_EQ((*levels)["super_factory"], 3);

    // A relaunch right after finds the same game.
    restart();
    EXPECT_EQ(gold().key(), 250);
    EXPECT_EQ(UM::getTutorial(), 2u);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_FACTORY), 3);
}

TEST_F(UpgradeEscape, CounterRisesOnlyUnderAMatchingShadow) {
    // The counter rises when the shadow is absent, 0 or in agreement with a whole count. The 2.5
    // row has a shadow made from that same value and still stays, because a fraction is not a
    // count.
    const struct {
        const char* what;
        double count;
        std::optional<double> shadow;
        double after;
    } cases[] = {
        {"no counter yet", 0, std::nullopt, 1},    {"matching shadow", 3, ShadowGuard::shadow(3), 4},
        {"shadow of 0 means none yet", 3, 0.0, 4}, {"altered count", 9, ShadowGuard::shadow(3), 9},
        {"altered shadow", 3, 12345.0, 3},         {"fraction", 2.5, ShadowGuard::shadow(2.5), 2.5},
        {"not a number", NAN, std::nullopt, NAN},
    };
    for (const auto& c : cases) {
        // Both fields are written for each row, since the escape before has left its own values in
        // them.
        record().count_escape2 = c.count;
        record().count_escape2_key = c.shadow;
        reachPlayerLevel(20);
        UM::escape();
        // NaN is not equal to itself, so EXPECT_EQ could not confirm that it stayed.
        if (std::isnan(c.after))
            EXPECT_TRUE(std::isnan(record().count_escape2)) << c.what;
        else
            EXPECT_EQ(record().count_escape2, c.after) << c.what;
        EXPECT_EQ(gold().gotKeys(), 250) << "the keys stand whatever the counter: " << c.what;
    }
}

TEST_F(UpgradeEscape, AnAlteredCounterNeverRisesAgain) {
    record().count_escape2 = 6;
    record().count_escape2_key = ShadowGuard::shadow(2);
    for (int i = 0; i < 3; ++i) {
        reachPlayerLevel(20);
        UM::escape();
    }
    // The escapes do not write a new shadow for the altered count, or the second one would have
    // raised it.
    EXPECT_EQ(record().count_escape2, 6);

    // Back at the count the kept shadow was made for, so both escapes count again: 2, 3, 4.
    record().count_escape2 = 2;
    for (int i = 0; i < 2; ++i) {
        reachPlayerLevel(20);
        UM::escape();
    }
    EXPECT_EQ(record().count_escape2, 4);
    // The shadow is renewed with each rise, or the second escape would have stopped at 3.
    EXPECT_TRUE(ShadowGuard::agrees(4, *record().count_escape2_key));
}

TEST(ShadowGuardValues, NeverZeroForCountsAndSafeForAnyDouble) {
    // A count from 0 to 2147483647 has its sign bit clear, so the XOR with a negative key leaves
    // that bit set. This matters because a stored shadow of 0 means there is none yet.
    EXPECT_LT(ShadowGuard::KEY, 0) << "the sign bit keeps every shadow of a count non-zero";
    for (double count : {0.0, 1.0, 4.0, 2147483647.0})
        EXPECT_NE(ShadowGuard::shadow(count), 0) << count;
    EXPECT_EQ(ShadowGuard::shadow(4), 4 ^ ShadowGuard::KEY);
    // The fraction is cut before the XOR.
    EXPECT_EQ(ShadowGuard::shadow(4.9), ShadowGuard::shadow(4));
    // Wrapping modulo 2^32 like the stored 32-bit counters, never an undefined conversion.
    EXPECT_EQ(ShadowGuard::shadow(4294967296.0 + 4), ShadowGuard::shadow(4));
    EXPECT_EQ(ShadowGuard::shadow(-1), -1 ^ ShadowGuard::KEY);
    // NaN and infinity are taken as 0, and 0 XOR the key is the key itself.
    EXPECT_EQ(ShadowGuard::shadow(NAN), ShadowGuard::KEY);
    EXPECT_EQ(ShadowGuard::shadow(INFINITY), ShadowGuard::KEY);
    EXPECT_EQ(ShadowGuard::shadow(1e300), ShadowGuard::shadow(std::fmod(1e300, 4294967296.0)));
}

} // namespace
} // namespace game
