/*
 * Follows an escape from the button that buys it to the keys it pays. Buying takes the lemons,
 * raises the stage and stores a pending escape in the save; the keys come later, at the end of the
 * night sequence or, if the game stops before that, at the next start. Cases that play the
 * sequence begin with startAtStage2() and wait on conditions with a frame limit, while the payment
 * at a restart is set up directly in the save.
 */
#include "game/framework/KeyEnding.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameUI.h"
#include "game/framework/Res_fx_getKey.h"
#include "game/framework/SceneName.h"
#include "game/upgrade/UpgradeManager.h"
#include "tests/game/framework/PlayFixture.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using UM = UpgradeManager;

// Keys, lemons and levels belong to the running game, so cases that loop over several starts
// relaunch after each round.
class KeyEndingTest : public PlayFixture {
protected:
    void startAtStage2(double lemons) {
        // Past the premium tutorial, whose pages would cover the screen.
        toTitle();
        data().saveEnable(MarkFlag::FIRST_PREMIUM);
        // One level in each of three upgrades gives the first escape something to keep, which its
        // case checks on TYPE_QUALITY1.
        startGame(ClearStage::IDLE, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}, {UM::TYPE_QUALITY1, 1}},
                  lemons);
        frames(2);
    }
    std::int32_t keys() { return GoldManager::getInstance()->key(); }
    bool sceneIs(const char* name) { return Framework::current().scene->scene == name; }
    /// Runs the sequence to its reward (the night's end).
    bool untilPaid(std::int32_t keysAfter) {
        // Gives up after 45 * 90 = 4050 frames and returns false, so callers assert on it. It
        // waits for an exact balance and would miss one that jumped past keysAfter.
        return framesUntil([&] { return keys() == keysAfter; }, 45 * 90);
    }
};

TEST_F(KeyEndingTest, FirstEscapeKeepsEveryLevelAndPaysTenKeysAtTheEndOfTheNight) {
    startAtStage2(1000);
    tap("btns.btn_escape");
    // The escape costs 999: 1000 leaves 1, and 998 in the next case is one short and buys nothing.
    EXPECT_EQ(lemons(), 1);
    EXPECT_EQ(data().memoryLoad().isClear, ClearStage::FIRST_ESCAPE);
    // Stored at the purchase, before any key is paid, so that a game closed during the sequence
    // still owes the reward.
    EXPECT_EQ(data().pendingEscape(), GameData::PendingEscape::First);
    frames(5);
    // The counter is parked while the ending runs: the prompts and hands look for that.
    EXPECT_EQ(at("tf_gold")->x(), 9999);
    EXPECT_EQ(keys(), 0);
    ASSERT_TRUE(untilPaid(10));
    EXPECT_EQ(data().pendingEscape(), GameData::PendingEscape::None);
    EXPECT_EQ(UM::getLevel(UM::TYPE_QUALITY1), 1);
    // The player's tap on the night enters the second ending.
    frames(10);
    host().input().pointerDown(320, 480);
    host().input().pointerUp(320, 480);
    ASSERT_TRUE(framesUntil([&] { return sceneIs(SceneName::ENDING2); }, 200));
    EXPECT_TRUE(data().isEnable(MarkFlag::KEY_TUTORIAL)) << "the key hand shows again after an escape";
}

TEST_F(KeyEndingTest, TooFewLemonsBuyNothing) {
    startAtStage2(998);
    tap("btns.btn_escape");
    EXPECT_EQ(lemons(), 998);
    EXPECT_EQ(data().memoryLoad().isClear, ClearStage::IDLE);
    EXPECT_EQ(data().pendingEscape(), GameData::PendingEscape::None);
    EXPECT_TRUE(at("btns.btn_escape")->visible());
}

TEST_F(KeyEndingTest, TheEscapeButtonShowsOnlyAtStageTwo) {
    struct Case {
        int stage;
        bool shown;
    };
    for (const Case c : {Case{ClearStage::IDLE, true}, Case{ClearStage::FIRST_ESCAPE, false},
                         Case{ClearStage::SECOND_ENDING, false}}) {
        startGame(c.stage);
        frames(2);
        EXPECT_EQ(at("btns.btn_escape")->visible(), c.shown) << c.stage;
        relaunch();
    }
}

TEST_F(KeyEndingTest, ThePendingEscapeIsPaidOnceAtTheNextStart) {
    struct Case {
        GameData::PendingEscape pending;
        std::int32_t keys;
        std::uint32_t quality1After;
    };
    for (const Case c :
         {Case{GameData::PendingEscape::First, 10, 1}, Case{GameData::PendingEscape::Shop, 250, 0},
          Case{GameData::PendingEscape::ShopDoubled, 500, 0}}) {
        // Bought before stage 4, so that no first level pays a key.
        startGame(ClearStage::IDLE, {}, 1e30);
        for (std::uint32_t i = 0; i < UM::getLimitEscape(); ++i)
            ASSERT_TRUE(UM::upgrade(UM::AR_TYPE[i]));
        UM::flushPending();
        // The stage and the pending escape are written by hand, which gives the save of a game
        // that stopped between purchase and payment.
        data().memoryLoad().isClear = ClearStage::FIRST_ESCAPE;
        data().setPendingEscape(c.pending);
        // The first start pays and clears the debt; the second must leave the balance alone. Paid
        // twice, the first case would show 20 keys instead of 10.
        for (int start = 0; start < 2; ++start) {
            relaunchOnSameSave();
            toTitle();
            EXPECT_EQ(keys(), c.keys) << static_cast<int>(c.pending) << " start " << start;
            // The first escape keeps the level bought above, while both shop kinds take it back to
            // 0.
            EXPECT_EQ(UM::getLevel(UM::TYPE_QUALITY1), c.quality1After);
            EXPECT_EQ(data().pendingEscape(), GameData::PendingEscape::None);
        }
        relaunch();
    }
}

TEST_F(KeyEndingTest, TheSecondEndingsKeyGainLeavesWhenItIsDone) {
    startAtStage2(1000);
    tap("btns.btn_escape");
    ASSERT_TRUE(untilPaid(10));
    frames(10);
    host().input().pointerDown(320, 480);
    host().input().pointerUp(320, 480);
    ASSERT_TRUE(framesUntil([&] { return sceneIs(SceneName::ENDING2); }, 200));
    auto gainOnStage = [&] {
        for (int i = 0; i < main().numChildren(); ++i) {
            if (dynamic_cast<Res_fx_getKey*>(main().getChildAt(i).get()))
                return true;
        }
        return false;
    };
    // The gain has to be seen on the stage first. Waiting only for its absence would succeed at
    // once, before it had even appeared.
    ASSERT_TRUE(framesUntil(gainOnStage, 400));
    EXPECT_TRUE(framesUntil([&] { return !gainOnStage(); }, 200))
        << "its last frame would take the presses meant for the field";
}

} // namespace
} // namespace game::testing
