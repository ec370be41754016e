/*
 * Plays the ball mini game through the real play logic: a test starts a game at a stage with
 * chosen upgrade levels, tosses the ball, hits it and lets time run until the fall brings the
 * state back to GROW. What a hit pays, whether it counts and whether the score panel shows depend
 * on that stage and those levels. Other tests cover what must be undone afterwards, at the normal
 * end and when the game is removed midway. The last ones send presses through the layers to see
 * which of them reach the ball.
 */
#include "game/ClearStage.h"
#include "game/FXGold.h"
#include "game/PetEvent.h"
#include "game/framework/PlayState.h"
#include "game/gpu/GpuMain.h"
#include "game/utils/ShadowGuard.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/TouchEvent.h"
#include "tests/game/framework/PlayFixture.h"

#include <set>
#include <string>
#include <utility>

namespace game::testing {
namespace {

using std::chrono::milliseconds;
using UM = UpgradeManager;

class BallGameTest : public PlayFixture {
protected:
    /// Drags the ball onto the field and waits for the first toss.
    void startBall() {
        logic().switchState(PlayState::MINIGAME);
        ASSERT_TRUE(logic().ball);
        advance(GameLogic::BALL_SET_UP_DELAY);
    }
    /// A hit at a new spot each time, so the auto-clicker guard never steps in.
    void hit() {
        // The x moves by 3 with each hit: 103, 106, 109 and so on. The counter runs on until a
        // test sets it back.
        ++hits_;
        logic().hitBall(100 + 3 * hits_, 600);
    }
    // The label of the latest hit is expected on top of the main stage's children. The result is
    // null if something else lies there.
    std::shared_ptr<FXGold> topLabel() {
        return std::dynamic_pointer_cast<FXGold>(main().getChildAt(main().numChildren() - 1));
    }
    std::string panelText(const char* name) {
        auto panel = PopBallResult::instance();
        auto field = panel ? std::dynamic_pointer_cast<rt::TextField>(panel->getChildByName(name)) : nullptr;
        return field ? field->text() : "<none>";
    }
    // Others may listen for touches as well, so tests compare this with a count taken before the
    // ball game starts.
    std::size_t gpuTouchListeners() { return GpuMain::getInst()->listenerCount(rt::gpu::TouchEvent::TOUCH); }

    int hits_ = 0;
};

TEST_F(BallGameTest, EachHitPaysThePerTapTotalAndFromThe30thHitTheRaisedDoubleWithABiggerLabel) {
    struct Case {
        std::uint32_t superBall;
        double from30;
    };
    // A tap pays 0.20001. Doubled that is 0.40002, and at super ball level 2 the doubled amount is
    // raised by a tenth as well: 0.20001 * 1.1 * 2 = 0.440022. The first 29 hits pay the plain
    // 0.20001 in both cases.
    const Case cases[] = {{0, 0.40002}, {2, 0.20001 * 1.1 * 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.superBall);
        startGame(ClearStage::FIRST_ENDING,
                  {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}, {UM::TYPE_SUPER_BALL, c.superBall}});
        startBall();
        EXPECT_TRUE(logic().isCountingHits());
        // Going to 35 shows the step between hits 29 and 30, and that the higher pay, the larger
        // label and the fever last beyond it.
        for (int n = 1; n <= 35; ++n) {
            SCOPED_TRACE(n);
            const double before = lemons();
            hit();
            EXPECT_NEAR(lemons() - before, n < 30 ? 0.20001 : c.from30, 1e-9);
            EXPECT_EQ(data().ball_count, n);
            auto label = topLabel();
            ASSERT_TRUE(label);
            EXPECT_DOUBLE_EQ(label->scaleX(), n < 30 ? 2 : 4);
            EXPECT_NEAR(label->value(), n < 30 ? 0.20001 : c.from30, 1e-9);
            EXPECT_EQ(logic().ball->isFever(), n >= 30);
            EXPECT_EQ(panelText(PopBallResult::TF_SCORE), std::to_string(n));
        }
        // The second case needs a fresh launch with its own levels, and its hit positions start
        // over too.
        relaunch();
        hits_ = 0;
    }
}

TEST_F(BallGameTest, TossesGrowStrongerUpToTheCap) {
    startGame(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}});
    startBall();
    auto& ball = *logic().ball;
    // The first toss, at strength 0.
    EXPECT_GE(ball.dx, 0);
    EXPECT_LT(ball.dx, 10);
    EXPECT_LE(ball.dy, 0);
    EXPECT_GT(ball.dy, -10);
    for (int n = 1; n <= 60; ++n) {
        hit();
        // Strength grows by 0.3 a hit: hit 31 gives 9.3, and hit 32 would give 9.6 but is held at
        // 9.5. At the cap the sideways speed stays below 10 + 47.5 = 57.5 and the upward speed
        // above -10 - 66.5 = -76.5.
        const double s = std::min(0.3 * n, 9.5);
        EXPECT_LT(logic().ball->dx, 10 + 5 * s + 1e-9) << n;
        EXPECT_GT(logic().ball->dy, -10 - 7 * s - 1e-9) << n;
    }
    // Without the cap, 60 hits would have brought the stored strength to 18.
    EXPECT_DOUBLE_EQ(data().ball_speed, 9.5);
}

TEST_F(BallGameTest, AtStageZeroTheGameIsOneTossThatPaysNothing) {
    startGame(ClearStage::NEW_GAME, {{UM::TYPE_BALL1, 1}});
    const std::size_t touchListeners = gpuTouchListeners();
    startBall();
    EXPECT_FALSE(logic().isCountingHits());
    // No touch listener is added at this stage, so touches on the field are not turned into hits.
    EXPECT_EQ(gpuTouchListeners(), touchListeners);
    const double before = lemons();
    hit();
    EXPECT_EQ(lemons(), before);
    EXPECT_EQ(data().ball_count, 0);
    EXPECT_FALSE(PopBallResult::instance());
    // The hit does not end the game; the switch back to GROW comes frames later.
    ASSERT_TRUE(framesUntil([&] { return logic().state() == PlayState::GROW; }));
    EXPECT_FALSE(logic().ball);
    EXPECT_EQ(pet().state(), PetEvent::HAPPY);
}

TEST_F(BallGameTest, WithoutBall1ThePanelShowsZeroAndTheFallEndsTheGame) {
    startGame(ClearStage::FIRST_ENDING);
    startBall();
    EXPECT_FALSE(logic().isCountingHits());
    // Unlike at stage 0, the panel does appear here, although hits are not counted.
    ASSERT_TRUE(PopBallResult::instance());
    EXPECT_EQ(PopBallResult::instance()->parent(), &main());
    EXPECT_EQ(panelText(PopBallResult::TF_SCORE), "0");
    hit();
    EXPECT_EQ(data().ball_count, 0);
    ASSERT_TRUE(framesUntil([&] { return logic().state() == PlayState::GROW; }));
    EXPECT_FALSE(logic().ball);
    // The panel's object outlives the game. After about a second it has left the main stage, but
    // instance() still returns it.
    advance(milliseconds(1'050));
    EXPECT_EQ(PopBallResult::instance()->parent(), nullptr);
}

TEST_F(BallGameTest, TheFirstPlayPauseHoldsTheBallUntilTheFirstPerSecondUpgradeIsAffordable) {
    startGame(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}});
    startBall();
    ASSERT_TRUE(framesUntil([&] { return logic().ball->pause; }));
    // The extra 90 frames show that the pause holds by itself and that the game does not end
    // meanwhile.
    frames(90);
    EXPECT_EQ(logic().state(), PlayState::MINIGAME);
    ASSERT_TRUE(logic().ball);
    EXPECT_TRUE(logic().ball->pause);

    // A hit is what releases the paused ball.
    hit();
    EXPECT_FALSE(logic().ball->pause);
    // With 4 gold the ball falls through to the end of the game.
    GoldManager::getInstance()->setGold(4);
    ASSERT_TRUE(framesUntil([&] { return logic().state() == PlayState::GROW; }));
    EXPECT_FALSE(logic().ball);
}

TEST_F(BallGameTest, AnAlteredHitCountStartsAgainAtZero) {
    startGame(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}});
    startBall();
    for (int n = 0; n < 5; ++n)
        hit();
    // Just the count is changed, not the key stored beside it, so the two no longer match. At 45
    // the count would also lie in the doubled range if it were accepted.
    data().ball_count = 45;
    const double before = lemons();
    hit();
    // The hit that finds the mismatch is not counted itself, so the result is 0 and not 1. It
    // still pays the plain amount.
    EXPECT_EQ(data().ball_count, 0);
    // The key is rewritten together with the count; otherwise the next hit would find a mismatch
    // again.
    EXPECT_EQ(data().ball_count_key, ShadowGuard::shadow(0));
    // No doubling for the altered count.
    EXPECT_NEAR(lemons() - before, 0.20001, 1e-9);
    EXPECT_EQ(panelText(PopBallResult::TF_SCORE), "0");
    hit();
    EXPECT_EQ(data().ball_count, 1);
}

TEST_F(BallGameTest, TheEndPutsEverythingBackAndLeavesNoListener) {
    startGame(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}});
    // Taken before the ball starts, so the end can be compared with the untouched state.
    const std::size_t touchListeners = gpuTouchListeners();
    startBall();
    EXPECT_EQ(gpuTouchListeners(), touchListeners + 1);
    // The cans on the field are switched off while the ball is in play and must be on again
    // afterwards.
    EXPECT_FALSE(CustomCanGpu::current().enable);
    EXPECT_DOUBLE_EQ(BallGpu::current().gravity, 0.25);
    hit();
    ASSERT_TRUE(framesUntil([&] { return logic().state() == PlayState::GROW; }));
    EXPECT_FALSE(logic().ball);
    EXPECT_TRUE(CustomCanGpu::current().enable);
    EXPECT_EQ(data().ball_count, 0);
    EXPECT_EQ(pet().state(), PetEvent::HAPPY);
    EXPECT_EQ(gpuTouchListeners(), touchListeners);
    EXPECT_EQ(BallGpu::dispatcher()->listenerCount(BallGpu::BOUND_BOTTOM), 0u);
    EXPECT_EQ(BallGpu::dispatcher()->listenerCount(BallGpu::BOUND_RIGHT), 0u);
    // A hit after the end does nothing.
    const double before = lemons();
    // The ball is gone by now, so hitBall() has to cope without one.
    logic().hitBall(10, 10);
    EXPECT_EQ(lemons(), before);

    // The next game has a fresh ball and counts from 0 again.
    startBall();
    EXPECT_FALSE(logic().ball->isFever());
    hit();
    EXPECT_EQ(data().ball_count, 1);
}

TEST_F(BallGameTest, AGameTornDownMidBallTakesItsBallPanelAndListenersWithIt) {
    startGame(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}});
    const std::size_t touchListeners = gpuTouchListeners();
    startBall();
    hit();
    // Counted while the ball is in play, so the game's own listener is included and must be the
    // one missing after removeGame().
    const std::size_t frameListeners = main().listenerCount(rt::Event::ENTER_FRAME);
    logic().removeGame();
    EXPECT_FALSE(logic().ball);
    EXPECT_FALSE(logic().pet);
    EXPECT_FALSE(logic().res);
    EXPECT_EQ(gpuTouchListeners(), touchListeners);
    EXPECT_EQ(BallGpu::dispatcher()->listenerCount(BallGpu::BOUND_BOTTOM), 0u);
    // The ball game's camera was the play logic's one frame listener on the main stage.
    EXPECT_EQ(main().listenerCount(rt::Event::ENTER_FRAME), frameListeners - 1);
    EXPECT_EQ(main().dynamicProperty("area"), nullptr);
    advance(milliseconds(1'050));
    EXPECT_EQ(PopBallResult::instance()->parent(), nullptr);
}

TEST_F(BallGameTest, GpuTouchesAreHitsAtTheirPoint) {
    startGame(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}});
    startBall();
    const double before = lemons();
    // A press on the play field that nothing of the main stage takes.
    auto& layer = *main().sl;
    // The press goes straight to the GPU layer, which reports whether something took it.
    ASSERT_TRUE(layer.pointerDown(320, 700));
    layer.pointerUp(320, 700);
    EXPECT_EQ(data().ball_count, 1);
    EXPECT_NEAR(lemons() - before, 0.20001, 1e-9);
    auto label = topLabel();
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->x(), 320, 1e-9);
    // The label appears 100 above the press: 700 becomes 600.
    EXPECT_NEAR(label->y(), 600, 1e-9);
}

TEST_F(BallGameTest, OnlyTheHudsControlsAndPanelsTakePressesTheRestReachTheField) {
    startGame(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}});
    startBall();
    // What a player sees as a button or a panel, by its instance name on the main stage ("" is
    // the dock under the buttons).
    const std::set<std::string> controlsAndPanels = {"",
                                                     "btns",
                                                     "btn_option",
                                                     "btn_ranking",
                                                     "btn_achievement",
                                                     "btn_like",
                                                     "btn_youtube",
                                                     "btn_notifi",
                                                     "btn_purchase",
                                                     "viewBG",
                                                     "icon_gold",
                                                     "ui_left",
                                                     "playBar",
                                                     "viewUpgrade",
                                                     "tf_name",
                                                     "btn_ball_bg",
                                                     "btn_food_bg",
                                                     "btn_washing_bg",
                                                     "btn_custom_bg",
                                                     "btn_circle_bg",
                                                     "btn_gift_bg"};
    int field = 0;
    // The grid has 32 columns and 48 rows, 1536 points in all, each 20 apart and starting 5 from
    // the edge.
    for (int y = 5; y < 960; y += 20) {
        for (int x = 5; x < 640; x += 20) {
            rt::DisplayObject* taker = stage().objectUnderPoint(x, y);
            // Where no display object takes the press, the stage itself is the answer, and that
            // counts as open field.
            if (taker == &stage()) {
                ++field;
                continue;
            }
            ASSERT_NE(taker, &main()) << "the main stage itself took the press at " << x << ", " << y;
            // Climbs to the direct child of the main stage, because the names above belong to that
            // level. Starting at the main stage itself, the loop would climb past it, so that case
            // is ruled out first.
            while (taker->parent() != &main())
                taker = taker->parent();
            EXPECT_TRUE(controlsAndPanels.contains(taker->name()))
                << "'" << taker->name() << "' took the press at " << x << ", " << y;
        }
    }
    // The bound is 921 of the 1536 points.
    EXPECT_GT(field, 32 * 48 * 6 / 10) << "most of the screen is the field";

    // Over the score panel and the income-rate line the press is a hit on the ball.
    for (const auto& [x, y] : {std::pair{320.0, 700.0}, std::pair{320.0, 186.0}}) {
        const auto hits = data().ball_count;
        // These presses enter at the host, so they pass the main stage's display objects before
        // they can reach the ball.
        host().input().pointerDown(x, y);
        host().input().pointerUp(x, y);
        EXPECT_EQ(data().ball_count, hits + 1) << x << ", " << y;
        advance(milliseconds(200));
    }
}

} // namespace
} // namespace game::testing
