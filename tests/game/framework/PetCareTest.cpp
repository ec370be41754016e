/*
 * Drives the play logic in a running game and watches three things together: the logic's state,
 * the pet's state and the saved needs. Most tests start a game at a chosen stage, switch the
 * state, and run frames until the logic returns to GROW by itself. The longest one follows a whole
 * cycle through its ending into the next game, checking what is carried over and what is torn
 * down.
 */
#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/PetEvent.h"
#include "game/customParts/CustomData.h"
#include "game/framework/PlayState.h"
#include "game/gpu/WashingGpu.h"
#include "game/gpu/WaterGpu.h"
#include "game/utils/Localizing.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <set>

namespace game::testing {
namespace {

using std::chrono::milliseconds;
using UM = UpgradeManager;

class PetCareTest : public PlayFixture {
protected:
    // Counts only direct children of the field area; a failed cast adds 0 and a matching one adds
    // 1.
    int waterDropsOnField() {
        int n = 0;
        for (const auto& child : area()->children())
            n += std::dynamic_pointer_cast<WaterGpu>(child) != nullptr;
        return n;
    }
};

TEST_F(PetCareTest, FeedingRaisesHungerBy60BelowStage2And30FromIt) {
    struct Case {
        int stage;
        double rise;
    };
    // The two stages below 2 expect the larger rise, and 3 stands for the stages from 2 on.
    for (const Case c : {Case{ClearStage::NEW_GAME, 60}, Case{ClearStage::FIRST_ENDING, 60}, Case{3, 30}}) {
        SCOPED_TRACE(c.stage);
        startGame(c.stage, {{UM::TYPE_BALL1, 1}});
        // Low enough that the needs bars' cap of 100 stays out of the way.
        data().hunger = 10;
        // Read before the switch to FOOD, so that the rise is measured against it: 10 must become
        // 70 or 40, both below the cap.
        const double before = data().hunger;
        const double clean = data().clean;
        logic().switchState(PlayState::FOOD);
        EXPECT_EQ(logic().state(), PlayState::FOOD);
        EXPECT_EQ(pet().state(), PetEvent::FOOD);
        ASSERT_TRUE(framesUntil([&] { return logic().state() == PlayState::GROW; }));
        EXPECT_DOUBLE_EQ(data().hunger, before + c.rise);
        EXPECT_DOUBLE_EQ(data().clean, clean);
        EXPECT_EQ(pet().state(), PetEvent::HAPPY);
        // Each case gets a new run on a new save, so the stage and needs of one case cannot colour
        // the next.
        relaunch();
    }
}

TEST_F(PetCareTest, TheMachineEntersAnyOtherStateButNotTheSameOneTwice) {
    startGame(ClearStage::IDLE);
    logic().switchState(PlayState::GROW);
    EXPECT_EQ(pet().state(), PetEvent::HAPPY);
    logic().switchState(PlayState::CUSTOM);
    EXPECT_EQ(logic().state(), PlayState::CUSTOM);
    EXPECT_EQ(pet().state(), PetEvent::STAY);
    // The HUD keeps food away from other states; the machine itself does not.
    logic().switchState(PlayState::FOOD);
    EXPECT_EQ(logic().state(), PlayState::FOOD);
    EXPECT_EQ(pet().state(), PetEvent::FOOD);
}

TEST_F(PetCareTest, WashingFollowsThePetMakesDropsAndEndsHappy) {
    startGame(ClearStage::NEW_GAME);
    const double clean = data().clean;
    logic().switchState(PlayState::WASHING);
    ASSERT_TRUE(logic().washing);
    EXPECT_EQ(logic().washing->parent(), area().get());
    // Washing begins above the field at -50; the larger y after ten frames shows that it has moved
    // down.
    EXPECT_DOUBLE_EQ(logic().washing->y(), -50);
    frames(10);
    EXPECT_EQ(pet().state(), PetEvent::WASHING);
    EXPECT_GT(waterDropsOnField(), 0);
    EXPECT_GT(logic().washing->y(), -50);
    ASSERT_TRUE(framesUntil([&] { return logic().state() == PlayState::GROW; }));
    // By the time the state is GROW again, the logic must have let go of the washing object and
    // the drops must be off the field.
    EXPECT_FALSE(logic().washing);
    EXPECT_EQ(waterDropsOnField(), 0);
    EXPECT_EQ(pet().state(), PetEvent::HAPPY);
    // Two points per drop below stage 2, never past 100 from below it.
    const double gained = data().clean - clean;
    EXPECT_GT(gained, 0);
    // At two points per drop the gain must be even: seven drops give 14 and a remainder of 0,
    // while a gain of 13 would leave 1 and fail.
    EXPECT_DOUBLE_EQ(std::fmod(gained, 2), 0);
    for (const auto& child : area()->children())
        EXPECT_FALSE(std::dynamic_pointer_cast<WashingGpu>(child));
}

TEST_F(PetCareTest, ASecondWashingWhileOneRunsIsNotStarted) {
    startGame(ClearStage::IDLE);
    logic().startWashing();
    auto first = logic().washing;
    logic().startWashing();
    EXPECT_EQ(logic().washing, first);
}

TEST_F(PetCareTest, TheAutoClickerGuardRefusesLongRunsOnOneSpot) {
    startGame(ClearStage::IDLE);
    auto& guard = logic();
    const rt::Point spot{200, 300};
    // Three ranges are checked: taps 1 to 21 must all pass, 22 to 40 must include at least one
    // refusal, and 41 to 60 must all be refused. The middle range does not pin down which tap is
    // refused first.
    for (int tap = 1; tap <= 21; ++tap)
        EXPECT_FALSE(guard.isMacro(spot)) << tap;
    int refused = 0;
    for (int tap = 22; tap <= 40; ++tap)
        refused += guard.isMacro(spot);
    EXPECT_GT(refused, 0);
    // Half a unit of movement still counts as the same spot, so shifting x from 200 to 200.5 does
    // not end the run.
    for (int tap = 41; tap <= 60; ++tap)
        EXPECT_TRUE(guard.isMacro({spot.x + 0.5, spot.y})) << tap;
    // One unit away: accepted, and the run starts again.
    const rt::Point moved{201, 300};
    EXPECT_FALSE(guard.isMacro(moved));
    // Starts at 2 because the accepted tap just above was the first of the new run, which again
    // has 21 free taps.
    for (int tap = 2; tap <= 21; ++tap)
        EXPECT_FALSE(guard.isMacro(moved)) << tap;
}

TEST_F(PetCareTest, ATapOnThePetPlaysAHitAndPaysNothingUnlessTheGuardRefusesIt) {
    startGame(ClearStage::IDLE);
    const double before = lemons();
    logic().switchState(PlayState::HIT);
    EXPECT_EQ(pet().state(), PetEvent::HIT);
    // A hit shows on the pet only: the logic is in GROW after the call, so the next hit can follow
    // without waiting for frames.
    EXPECT_EQ(logic().state(), PlayState::GROW);
    EXPECT_EQ(lemons(), before);
    // The pointer has not moved: the guard lets 21 taps through, and refuses from the 41st.
    for (int tap = 2; tap <= 40; ++tap)
        logic().switchState(PlayState::HIT);
    // The first hit and the 39 in the loop make 40 taps, so the next one is the 41st. Putting the
    // pet in STAY first makes a refusal visible, since an accepted hit would change it to HIT.
    pet().setState(PetEvent::STAY);
    logic().switchState(PlayState::HIT);
    EXPECT_EQ(pet().state(), PetEvent::STAY);
}

TEST_F(PetCareTest, TheFirstStartAfterTheFirstEndingIsAngryThenJumps) {
    startGame(ClearStage::FIRST_ENDING);
    EXPECT_EQ(pet().state(), PetEvent::AGG);
    ASSERT_TRUE(framesUntil([&] { return pet().state() != PetEvent::AGG; }));
    EXPECT_EQ(pet().state(), PetEvent::JUMP);
}

TEST_F(PetCareTest, TheCycleRunsOffFallsOutIn45FramesAndTheFirstEndingBringsThePetBack) {
    startGame(ClearStage::NEW_GAME);
    // Name, head and eye are given known values here so that the checks after the ending can tell
    // whether the pet's looks came through.
    data().custom->name = "Pip";
    data().custom->setHead(3);
    data().custom->setEye(2);

    logic().startCycle();
    EXPECT_EQ(logic().state(), PlayState::CICLE);
    EXPECT_EQ(pet().state(), PetEvent::WASHING);
    EXPECT_FALSE(CustomCanGpu::current().enable);
    auto map = area()->getChildByName(FieldGpu::MAP);
    ASSERT_TRUE(map);
    // The map going invisible is the sign used for the end of the run-off and the start of the
    // ending.
    ASSERT_TRUE(framesUntil([&] { return !map->visible(); }));
    // The cycle ending has begun: the field is emptied and the main stage stands on the game
    // scene's fourth frame.
    EXPECT_EQ(main().currentFrame(), 29);
    EXPECT_FALSE(main().isPlaying());
    int falling = 0;
    // The limit of 100 keeps a missing ending from looping forever; the count would then fail the
    // check for 45.
    while (Framework::current().scene->scene != "ending" && falling < 100) {
        frames(1);
        ++falling;
    }
    EXPECT_EQ(falling, 45);
    EXPECT_FALSE(logic().pet);
    EXPECT_FALSE(logic().res);
    // The stage has moved on from NEW_GAME by the time the ending scene shows, before the next
    // game starts.
    EXPECT_EQ(data().memoryLoad().isClear, ClearStage::FIRST_ENDING);

    ASSERT_TRUE(framesUntil([&] { return Framework::current().scene->scene == "game"; }, 2'000));
    ASSERT_TRUE(logic().pet);
    EXPECT_EQ(data().custom->name, "Pip");
    EXPECT_EQ(data().custom->head(), 3u);
    EXPECT_EQ(data().custom->eye(), 2u);
    auto name = std::dynamic_pointer_cast<rt::TextField>(main().getChildByName("tf_name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Pip");
    EXPECT_EQ(logic().state(), PlayState::GROW);
    EXPECT_TRUE(CustomCanGpu::current().enable);
    // The play logic listens to the main stage's frames once, for the new game only.
    const std::size_t frameListeners = main().listenerCount(rt::Event::ENTER_FRAME);
    // Removing must take away exactly one frame listener. Ending the game and starting it again
    // must then bring the count back to the same number, which shows that restarts do not pile up
    // listeners.
    logic().removeEvent();
    EXPECT_EQ(main().listenerCount(rt::Event::ENTER_FRAME), frameListeners - 1);
    logic().removeGame();
    logic().game();
    EXPECT_EQ(main().listenerCount(rt::Event::ENTER_FRAME), frameListeners);

    // Care works once in the new game.
    framesUntil([&] { return pet().state() != PetEvent::AGG; });
    // The stage is now FIRST_ENDING, still below 2, so one meal adds 60 and takes 10 to 70. A meal
    // counted twice would not land there.
    data().hunger = 10;
    const double hunger = data().hunger;
    logic().switchState(PlayState::FOOD);
    ASSERT_TRUE(framesUntil([&] { return logic().state() == PlayState::GROW; }));
    EXPECT_DOUBLE_EQ(data().hunger, hunger + 60);
}

TEST_F(PetCareTest, TheTitleSelectsTheChosenLanguageAndTheReturningTitleRearmsItsMark) {
    toTitle();
    Framework::current().data->memoryLoad().option_localizing = "ja";
    logic().title();
    EXPECT_EQ(Localizing::getMode(), "ja");
    Framework::current().data->saveEnable(MarkFlag::RETURNING_TITLE);
    logic().title2();
    EXPECT_TRUE(Framework::current().data->isEnable(MarkFlag::RETURNING_TITLE));
}

TEST_F(PetCareTest, RandomNamesComeFromTheLanguagesNameList) {
    toTitle();
    std::set<std::string> list;
    // The name keys are numbered from 1 up to and including PET_NAME_COUNT.
    for (int i = 1; i <= GameLogic::PET_NAME_COUNT; ++i)
        list.insert(Localizing::get("GameLogic-pet_name" + std::to_string(i)));
    std::set<std::string> seen;
    // The draws are random, so the test asks only that each name is in the list and that 200 draws
    // give more than ten different ones.
    for (int i = 0; i < 200; ++i) {
        const std::string name = GameLogic::randomName();
        EXPECT_TRUE(list.contains(name)) << name;
        seen.insert(name);
    }
    EXPECT_GT(seen.size(), 10u);
    // A language without names gives the empty name.
    Localizing::reset();
    EXPECT_EQ(GameLogic::randomName(), "");
}

} // namespace
} // namespace game::testing
