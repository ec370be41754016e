/*
 * Checks which hint hand TutoriHand shows as the game moves on. A repeating poll picks a state
 * from the stage, the lemons, the saved marks and fever time, and the main hint goes with that
 * state; the ball, counter and shop hints are asked for by calls of their own. enter() sets up a
 * game and waits out the first poll, so a test starts from a settled state, changes one thing and
 * advances by POLL to see the answer.
 */
#include "game/TutoriHand.h"

#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/framework/GameUI.h"
#include "game/framework/SceneName.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/TimeSync.h"
#include "runtime/DisplayPath.h"
#include "runtime/MouseEvent.h"
#include "tests/game/framework/PlayFixture.h"

namespace game::testing {
namespace {

using std::chrono::milliseconds;
using UM = UpgradeManager;

class TutoriHandTest : public PlayFixture {
protected:
    TutoriHand& hands() { return *TutoriHand::getInstance(); }
    /// The game at `stage`, past the first greeting, with the levels and lemons given, and the
    /// poll's first round done.
    void enter(int stage, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> levels = {},
               double lemons = 0, std::initializer_list<int> marks = {}, bool feverUsed = false) {
        // Tests may call enter() repeatedly, so a game still running is removed and its scene sent
        // to the title before the next one starts.
        if (Framework::current().scene && Framework::current().scene->scene == SceneName::GAME) {
            logic().removeGame();
            Framework::current().scene->goTitle();
        }
        toTitle();
        // The order matters: all of these marks are saved first, and those passed in are then set
        // back to false, so a mark in both lists ends up open.
        for (int mark : {MarkFlag::TUTORIAL_STEP0, MarkFlag::TUTORIAL_STEP1, MarkFlag::TUTORIAL_STEP2,
                         MarkFlag::TUTORIAL_STEP3, MarkFlag::TUTORIAL_STEP4, MarkFlag::FIRST_PREMIUM})
            Framework::current().data->saveEnable(mark);
        for (int mark : marks)
            Framework::current().data->saveEnable(mark, false);
        // Fever time used just now waits for its cooldown; never used, it is ready.
        if (feverUsed)
            Framework::current().data->memoryLoad().time_fever = TimeSync::getTime();
        startGame(stage, levels, lemons);
        // The extra millisecond carries the time past the poll instead of stopping right on it.
        advance(GameUI::SET_UP_DELAY + TutoriHand::POLL + milliseconds{1});
    }
    void press(const std::shared_ptr<rt::DisplayObject>& object) {
        ASSERT_TRUE(object);
        // The event goes straight to the object without hit testing, so it arrives even when
        // something lies on top.
        object->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN, 0, 0, 0, 0, true));
    }
    std::shared_ptr<rt::DisplayObject> path(const char* p) { return rt::findByPath(main(), p); }
};

TEST_F(TutoriHandTest, TheFirstUpgradeCoverTakesAPressOnlyOnceItsHandShowsAndThenOpensTheShop) {
    enter(ClearStage::FIRST_ENDING, {}, 0, {MarkFlag::FIRST_PREMIUM});
    ASSERT_EQ(hands().state(), TutoriHand::UPGRADE_FULL);
    auto cover = hands().coverHint();
    ASSERT_TRUE(cover);
    EXPECT_FALSE(hands().mainHint()) << "the hand follows the cover";
    int shopPresses = 0;
    path("btns.btn_shop")->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::Event&) { ++shopPresses; });
    press(cover);
    EXPECT_EQ(shopPresses, 0);
    EXPECT_TRUE(hands().coverHint());

    advance(TutoriHand::FULL_HAND_DELAY);
    ASSERT_TRUE(hands().mainHint());
    EXPECT_FALSE(hands().mainHint()->mouseEnabled());
    // The press lands on the cover, yet the listener on the shop button counts it: the cover
    // passes it on once, then goes away together with the hand. The local pointer keeps the cover
    // alive for the parent check below.
    press(cover);
    EXPECT_EQ(shopPresses, 1);
    EXPECT_FALSE(hands().coverHint());
    EXPECT_FALSE(hands().mainHint());
    EXPECT_FALSE(cover->parent());
}

TEST_F(TutoriHandTest, TheBallGuideLeadsUntilTheNextUpgradeIsAffordableAndADismissalHolds) {
    // One lemon less than the first TYPE_SEC1 level costs keeps the ball guide up; the exact price
    // is enough to switch to UPGRADE.
    const double price = UM::getPay(UM::TYPE_SEC1, 0);
    enter(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}}, price - 1);
    ASSERT_EQ(hands().state(), TutoriHand::BALL_GUID);
    EXPECT_TRUE(hands().enable);
    ASSERT_TRUE(hands().mainHint());

    press(path("btns.btn_ball"));
    EXPECT_FALSE(hands().mainHint());
    advance(TutoriHand::POLL * 4);
    EXPECT_FALSE(hands().mainHint()) << "a dismissed guide stays away while the poll picks it";

    // The dismissal holds for the ball guide, not for hands in general: once the state changes, a
    // main hint shows again.
    GoldManager::getInstance()->setGold(price);
    advance(TutoriHand::POLL);
    EXPECT_EQ(hands().state(), TutoriHand::UPGRADE);
    EXPECT_TRUE(hands().mainHint());
    EXPECT_FALSE(hands().enable) << "no ball-tap hint once the shop can be paid";
    hands().tutoriBall();
    EXPECT_FALSE(hands().ballHint());
}

TEST_F(TutoriHandTest, StageTwoPointsAtTheCycleTheShopAndTheEscapeInTurn) {
    struct Case {
        const char* what;
        std::initializer_list<int> open;
        double lemons;
        bool feverUsed;
        const char* kind;
    };
    // The rows show an order of precedence. Fever time is ready in the first row too, yet CYCLE
    // wins; with that mark saved FEVER comes next, and once fever time is cooling down the lemons
    // decide between UPGRADE and TUTORI_999.
    const Case cases[] = {
        {"no premium can yet", {MarkFlag::FIRST_PREMIUM}, 0, false, TutoriHand::CYCLE},
        {"fever time ready and never used", {}, 0, false, TutoriHand::FEVER},
        {"below the key price", {}, 0, true, TutoriHand::UPGRADE},
        {"the key price reached", {}, UM::getPay(UM::TYPE_KEY, 0), true, TutoriHand::TUTORI_999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enter(ClearStage::IDLE, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}, {UM::TYPE_QUALITY1, 1}}, c.lemons,
              c.open, c.feverUsed);
        if (std::string(c.kind) == TutoriHand::TUTORI_999) {
            // The escape button shows once the price can be paid; the hand waits for it.
            path("btns.btn_escape")->setVisible(true);
            advance(TutoriHand::POLL);
        }
        EXPECT_EQ(hands().state(), c.kind);
        EXPECT_TRUE(hands().mainHint());
    }
}

TEST_F(TutoriHandTest, TheSixtiethHitEndsTheBallTapHintForGood) {
    enter(ClearStage::FIRST_ENDING, {{UM::TYPE_BALL1, 1}}, 0);
    // Set by hand because tutoriBall() shows nothing while enable is false.
    hands().enable = true;
    hands().tutoriBall();
    ASSERT_TRUE(hands().ballHint());
    EXPECT_FALSE(hands().ballHint()->mouseEnabled());
    // Both calls take the hint off, but the flag depends on the count: at 59 hits it is still
    // enabled, at 60 it is cleared, and tutoriBall() then makes no new hint.
    data().ball_count = 59;
    hands().removeTutoriBall();
    EXPECT_FALSE(hands().ballHint());
    EXPECT_TRUE(data().isEnable(MarkFlag::BALL_HINT));
    data().ball_count = 60;
    hands().removeTutoriBall();
    EXPECT_FALSE(data().isEnable(MarkFlag::BALL_HINT));
    hands().tutoriBall();
    EXPECT_FALSE(hands().ballHint());
}

TEST_F(TutoriHandTest, TheCounterHintShowsForItsTimeFromTheLastTap) {
    enter(ClearStage::IDLE);
    const milliseconds shown{2'000};
    hands().initTutori999(shown);
    advance(milliseconds{1'000});
    // A second call restarts the time. The hint is due to go at 1,000 + 2,000 = 3,000 ms, so it is
    // still there at 2,999, well past the 2,000 of the first call.
    hands().initTutori999(shown);
    advance(milliseconds{1'999});
    EXPECT_TRUE(hands().counterHint());
    advance(milliseconds{1});
    EXPECT_FALSE(hands().counterHint());
}

TEST_F(TutoriHandTest, StageFourAndTheTitleEndThePoll) {
    enter(ClearStage::IDLE, {}, 0, {MarkFlag::FIRST_PREMIUM});
    ASSERT_TRUE(hands().isPolling());
    ASSERT_TRUE(hands().mainHint());
    // This writes the record in memory and sends no event, so it takes the next poll to notice the
    // new stage, drop the hint and stop itself.
    data().memoryLoad().isClear = ClearStage::FIRST_ESCAPE;
    advance(TutoriHand::POLL);
    EXPECT_FALSE(hands().isPolling());
    EXPECT_FALSE(hands().mainHint());
    EXPECT_EQ(hands().state(), "");

    enter(ClearStage::IDLE, {}, 0, {MarkFlag::FIRST_PREMIUM});
    ASSERT_TRUE(hands().isPolling());
    // Going to the title ends the poll at once; no time is advanced before the checks.
    Framework::current().scene->goTitle();
    EXPECT_FALSE(hands().isPolling());
    EXPECT_FALSE(hands().mainHint());
}

TEST_F(TutoriHandTest, ShopRowHandsGoAtTheRowsNextPurchase) {
    enter(ClearStage::IDLE);
    auto row = std::make_shared<rt::Sprite>();
    main().addChild(row);
    auto hand = hands().slotTutori(row);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->parent(), row.get());
    EXPECT_EQ(hand->x(), 460);
    EXPECT_EQ(hand->scaleX(), -0.5);
    // COMPLETE on the row plays the part of a purchase, and the hand on that row goes with it.
    rt::Event done(rt::Event::COMPLETE);
    row->dispatchEvent(done);
    EXPECT_FALSE(hands().shopHint());

    auto shop = std::make_shared<rt::Sprite>();
    main().addChild(shop);
    hands().shopCloseTutori(shop);
    ASSERT_TRUE(hands().shopHint());
    // The shop hints share one place, so asking for a hand on the row removes the one in the shop.
    // The row can take a new hand after its earlier COMPLETE.
    auto lv20 = hands().slotTutoriLv20(row);
    EXPECT_EQ(shop->numChildren(), 0) << "the next shop hint takes the last away";
    EXPECT_EQ(lv20->x(), 155);
}

} // namespace
} // namespace game::testing
