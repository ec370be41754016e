/*
 * Drives the play screen's HUD inside a running game and checks which buttons show, what the saved
 * record holds and which play state follows. Nearly every case goes through enter(), which fills
 * the save at the title, starts the game and waits out the HUD's set-up, so the times in the cases
 * count from that moment. Input arrives either as an event dispatched straight at a named object
 * or as a pointer press through the host; results are read back by display path, from the save or
 * from the play logic. The framework, its save and the upgrade levels are shared state, so loops
 * that start several games relaunch between them.
 */
#include "game/framework/GameUI.h"

#include "game/ClearStage.h"
#include "game/FXGold.h"
#include "game/FXKey.h"
#include "game/MarkFlag.h"
#include "game/framework/PlayState.h"
#include "game/framework/ui/UIBar.h"
#include "game/shop/PopShop.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <vector>

namespace game::testing {
namespace {

using std::chrono::milliseconds;
using UM = UpgradeManager;

// The stages are named by ClearStage but counted in the test names: NEW_GAME is 0, FIRST_ENDING 1,
// IDLE 2, FIRST_ESCAPE 4 and SECOND_ENDING 5. What the HUD hands out depends on that stage
// together with the saved step and marks, which is why enter() takes all three.
class GameUITest : public PlayFixture {
protected:
    /// The game at `stage` with the saved step, the marks given and the HUD set up.
    void enter(int stage, double step = 0, std::initializer_list<int> marks = {},
               std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> levels = {},
               double lemons = 0) {
        // The title comes first, because the step and marks have to be in the save before
        // startGame() brings up the HUD that reads them.
        toTitle();
        // Written straight into the record, since stepUp() counts at stage 0 alone and would leave
        // the other stages without a step.
        Framework::current().data->memoryLoad().step = step;
        // Marks read the opposite way to what their calls suggest: once saveEnable() has stored
        // one, isEnable() answers false. An EXPECT_FALSE on isEnable() therefore checks that the
        // mark has been set.
        for (int mark : marks)
            Framework::current().data->saveEnable(mark);
        startGame(stage, levels, lemons);
        // After this wait the HUD's own timers are at zero for the cases: a button due at 1300 ms
        // comes out 1300 ms after enter() returns.
        advance(GameUI::SET_UP_DELAY);
    }
    GameUI& ui() { return *Framework::current().ui; }
    // False means either hidden or not found at that path, so a case that needs the object to
    // exist must check at() itself.
    bool shown(const std::string& path) {
        auto object = at(path);
        return object && object->visible();
    }
    // Gives null for a name that is not a UIBar inside playBar. Callers use the result without a
    // check, so they may pass just the names of real bars, "hunger" and "clean".
    std::shared_ptr<UIBar> bar(const std::string& name) {
        return std::dynamic_pointer_cast<UIBar>(at("playBar." + name));
    }
    // Looks at the direct children of the main stage alone. The second cast drops FXKey labels,
    // which would otherwise be counted as gold wherever they pass the first one.
    std::vector<std::shared_ptr<FXGold>> goldLabels() {
        std::vector<std::shared_ptr<FXGold>> out;
        for (const auto& child : main().children())
            if (auto label = std::dynamic_pointer_cast<FXGold>(child);
                label && !std::dynamic_pointer_cast<FXKey>(child))
                out.push_back(label);
        return out;
    }
    // Sends the event to the object itself, without a pointer position to hit, so it works
    // whatever lies on top. The ASSERT leaves this helper only; the calling test runs on after a
    // missing path.
    void press(const std::string& path) {
        auto object = at(path);
        ASSERT_TRUE(object) << path;
        object->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN, 0, 0, 0, 0, true));
    }
    // The ending frames carry a field of this name, but these cases call the endings from the play
    // scene, so they supply one. It must be on the stage before the ending call that writes to it,
    // and added again after a relaunch.
    std::shared_ptr<rt::TextField> addMessageField() {
        auto field = std::make_shared<rt::TextField>();
        field->setName("tf_msg");
        main().addChild(field);
        return field;
    }
};

// The order matters: the first case pairs the first three entries with its release times by index,
// so moving an entry would check the wrong button.
constexpr const char* CYCLE_BUTTONS[] = {"btns.btn_custom", "btns.btn_food", "btns.btn_washing",
                                         "btns.btn_ball", "btns.btn_circle"};

// The saved step decides how far the row gets: custom needs no step, food step 1, washing step 2,
// ball step 3 and the cycle button step 4. With step 2 saved, three buttons come out and two stay
// back.
TEST_F(GameUITest, AStage0StartReleasesTheButtonsEarnedOneAfterAnother) {
    enter(ClearStage::NEW_GAME, 2);
    for (const char* name : CYCLE_BUTTONS)
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_FALSE(shown("btns.btn_shop"));
    EXPECT_FALSE(shown("btns.btn_gift"));
    EXPECT_TRUE(shown("btn_custom_bg"));

    // custom, food and washing at 1300, 1600 and 1900 ms; ball and cycle wait for steps 3 and 4.
    const milliseconds due[] = {milliseconds{1'300}, milliseconds{1'600}, milliseconds{1'900}};
    milliseconds now{0};
    for (int k = 0; k < 3; ++k) {
        // Stops one millisecond short of the release, then takes that last one. For food this is
        // 1600 - 1300 - 1 = 299 ms hidden, and 1 ms later it must show.
        advance(due[k] - now - milliseconds{1});
        EXPECT_FALSE(shown(CYCLE_BUTTONS[k])) << CYCLE_BUTTONS[k];
        advance(milliseconds{1});
        EXPECT_TRUE(shown(CYCLE_BUTTONS[k])) << CYCLE_BUTTONS[k];
        now = due[k];
    }
    // A long extra wait shows that the remaining buttons are held back by the step and not by a
    // slower timer.
    advance(milliseconds{5'000});
    EXPECT_FALSE(shown("btns.btn_ball"));
    EXPECT_FALSE(shown("btns.btn_circle"));
    EXPECT_FALSE(shown("btns.btn_shop"));
    // After an update the backgrounds stand in for buttons that are still to come: custom is out,
    // so its background goes, while ball is waiting for step 3 and keeps its own.
    ui().update();
    EXPECT_FALSE(shown("btn_custom_bg"));
    EXPECT_TRUE(shown("btn_ball_bg"));
}

TEST_F(GameUITest, StepsReleaseFoodWashingBallAndCycleInTurnAndMarkEachOnce) {
    enter(ClearStage::NEW_GAME);
    // Lets the release timed at the start run out, so that what appears from here on comes from
    // stepUp().
    advance(milliseconds{3'000});
    ui().stepUp();
    EXPECT_TRUE(shown("btns.btn_food"));
    EXPECT_FALSE(Framework::current().data->isEnable(MarkFlag::TUTORIAL_STEP1));
    ui().stepUp();
    // Food and ball come out in the same call as their step, but washing and the cycle button
    // follow theirs by 2000 ms, hence the checks on both sides of that moment.
    advance(milliseconds{1'999});
    EXPECT_FALSE(shown("btns.btn_washing"));
    advance(milliseconds{1});
    EXPECT_TRUE(shown("btns.btn_washing"));
    ui().stepUp();
    EXPECT_TRUE(shown("btns.btn_ball"));
    ui().stepUp();
    advance(milliseconds{1'999});
    EXPECT_FALSE(shown("btns.btn_circle"));
    advance(milliseconds{1});
    EXPECT_TRUE(shown("btns.btn_circle"));
    // The fifth step has no button left to release; it is still counted in the record.
    ui().stepUp();
    EXPECT_DOUBLE_EQ(Framework::current().data->memoryLoad().step, 5);
    for (int mark : {MarkFlag::TUTORIAL_STEP1, MarkFlag::TUTORIAL_STEP2, MarkFlag::TUTORIAL_STEP3,
                     MarkFlag::TUTORIAL_STEP4})
        EXPECT_FALSE(Framework::current().data->isEnable(mark)) << mark;
    // The shop and the gift button never come out at stage 0.
    EXPECT_FALSE(shown("btns.btn_shop"));
    EXPECT_FALSE(shown("btns.btn_gift"));
}

TEST_F(GameUITest, StepsCountOnlyAtStage0) {
    enter(ClearStage::IDLE, 2);
    ui().stepUp(3);
    EXPECT_DOUBLE_EQ(Framework::current().data->memoryLoad().step, 2);
}

TEST_F(GameUITest, Stage1WithTheFirstStepDoneBringsOutOnlyTheShopWithoutABall) {
    // Step 5 is saved and the first tutorial mark set, yet no ball level is given. That lack keeps
    // the five cycle buttons back, and the shop alone arrives, after 1000 ms.
    enter(ClearStage::FIRST_ENDING, 5, {MarkFlag::TUTORIAL_STEP1});
    advance(milliseconds{999});
    EXPECT_FALSE(shown("btns.btn_shop"));
    advance(milliseconds{1});
    EXPECT_TRUE(shown("btns.btn_shop"));
    // Waits well past the shop's release, so a button that came late would be caught too.
    advance(milliseconds{2'000});
    for (const char* name : CYCLE_BUTTONS)
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_FALSE(shown("btns.btn_purchase"));
    EXPECT_FALSE(shown("btn_purchase"));
    EXPECT_FALSE(shown("btns.btn_key"));
}

TEST_F(GameUITest, TheStage1WatcherOpensStage2AtTheFirstPerCanLevel) {
    enter(ClearStage::FIRST_ENDING, 5, {MarkFlag::TUTORIAL_STEP1}, {{UM::TYPE_BALL1, 1}});
    // A ball level by itself must not open the next stage, however many frames the watcher gets.
    frames(3);
    EXPECT_EQ(Framework::current().data->memoryLoad().isClear, ClearStage::FIRST_ENDING);
    // The level is set directly, without a purchase, so the stage can change only because the
    // watcher notices it on the next frame.
    UM::data().setLevel(UM::TYPE_QUALITY1, 1);
    frames(1);
    EXPECT_EQ(Framework::current().data->memoryLoad().isClear, ClearStage::IDLE);
    for (const char* name : CYCLE_BUTTONS)
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_TRUE(shown("btns.btn_gift"));
}

TEST_F(GameUITest, UpdateKeepsTheNeedsWithin0To100) {
    // Without this mark a stage 2 start brings up the premium tutorial, which fills both needs
    // itself.
    enter(ClearStage::IDLE, 0, {MarkFlag::FIRST_PREMIUM});
    Framework::current().data->hunger = 130;
    Framework::current().data->clean = -4;
    ui().update();
    EXPECT_DOUBLE_EQ(Framework::current().data->hunger, 100);
    EXPECT_DOUBLE_EQ(Framework::current().data->clean, 0);
    EXPECT_DOUBLE_EQ(bar("hunger")->value(), 100);
    EXPECT_DOUBLE_EQ(bar("clean")->value(), 0);
}

// Going from 50 to 0 takes 500 ms, while the single point from 99 to 100 takes 1500 ms: the target
// sets the time. The bar's height is its value divided by 100.
TEST_F(GameUITest, ABarGlidesForTheTimeOfItsTargetNotOfTheDistance) {
    toTitle();
    struct Case {
        double from;
        double to;
        milliseconds time;
    };
    for (const Case c : {Case{50, 0, milliseconds{500}}, Case{99, 100, milliseconds{1'500}}}) {
        SCOPED_TRACE(c.to);
        auto bar = std::make_shared<UIBar>();
        bar->setValue(c.from);
        EXPECT_DOUBLE_EQ(bar->scaleY(), c.from / 100);
        bar->setTweenValue(c.to);
        // Checks 60 ms before the end and, after the next step, 40 ms past it, which leaves room
        // on both sides for time that moves in frames.
        advance(c.time - milliseconds{60});
        EXPECT_TRUE(bar->isGliding());
        advance(milliseconds{100});
        EXPECT_FALSE(bar->isGliding());
        EXPECT_DOUBLE_EQ(bar->scaleY(), c.to / 100);
    }
}

TEST_F(GameUITest, WithTheBarsForgottenWritingTheNeedsChangesNothing) {
    enter(ClearStage::IDLE);
    // The limits are applied along with the bars, so once these are let go update() leaves 130 as
    // it is instead of cutting it to 100.
    ui().removeEvent();
    Framework::current().data->hunger = 130;
    ui().update();
    EXPECT_DOUBLE_EQ(Framework::current().data->hunger, 130);
}

TEST_F(GameUITest, TheBallCursorFollowsThePointerAndStartsTheGameWhereverItIsDropped) {
    enter(ClearStage::IDLE, 0, {MarkFlag::FIRST_PREMIUM}, {{UM::TYPE_BALL1, 1}});
    auto button = std::dynamic_pointer_cast<rt::MovieClip>(at("btns.btn_ball"));
    ASSERT_TRUE(button);
    const auto b = button->getBounds(nullptr);
    // The bounds serve as pointer coordinates, so the press lands in the middle of the button by
    // way of real hit testing.
    host().input().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    ASSERT_TRUE(ui().cursor());
    EXPECT_EQ(ui().cursor()->parent(), &main());
    EXPECT_EQ(button->currentFrameLabel(), "off");
    host().input().pointerMove(300, 500);
    frames(1);
    EXPECT_DOUBLE_EQ(ui().cursor()->x(), 300);
    // The cursor rides 120 above the pointer, 500 - 120 = 380, while x follows it exactly.
    EXPECT_DOUBLE_EQ(ui().cursor()->y(), 380);
    // Released over the button row, the game starts all the same.
    host().input().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_FALSE(ui().cursor());
    EXPECT_EQ(logic().state(), PlayState::MINIGAME);
    EXPECT_EQ(button->currentFrame(), 1);
}

TEST_F(GameUITest, ButtonsActOnlyInGrow) {
    enter(ClearStage::IDLE, 0, {MarkFlag::FIRST_PREMIUM});
    logic().switchState(PlayState::CUSTOM);
    tap("btns.btn_food");
    tap("btns.btn_washing");
    EXPECT_FALSE(ui().cursor());
    EXPECT_EQ(logic().state(), PlayState::CUSTOM);
    EXPECT_FALSE(logic().washing);
    // The same tap on food is repeated after leaving CUSTOM, which proves that the first one was
    // refused because of the state and did not simply miss the button.
    logic().endCustom();
    tap("btns.btn_food");
    EXPECT_EQ(logic().state(), PlayState::FOOD);
}

TEST_F(GameUITest, TheCustomWindowOpensAndItsCloseHandsOutTheShopOnceToAStage1RecordWithoutStep1) {
    // No mark is set here, unlike in the stage 1 cases above, so the shop is still to be handed
    // out and closing the custom window does it.
    enter(ClearStage::FIRST_ENDING, 0, {}, {{UM::TYPE_BALL1, 1}});
    advance(milliseconds{1'000});
    ASSERT_TRUE(shown("btns.btn_custom"));
    press("btns.btn_custom");
    EXPECT_EQ(logic().state(), PlayState::CUSTOM);
    EXPECT_TRUE(shown("custom_mc"));
    press("custom_mc.img_custom_close");
    EXPECT_EQ(logic().state(), PlayState::GROW);
    EXPECT_FALSE(shown("btns.btn_custom"));
    EXPECT_TRUE(shown("btns.btn_shop"));
    for (int mark : {MarkFlag::TUTORIAL_STEP0, MarkFlag::TUTORIAL_STEP1, MarkFlag::TUTORIAL_STEP4})
        EXPECT_FALSE(Framework::current().data->isEnable(mark)) << mark;
    // The shop shows as soon as the window closes, but the ball button waits 500 ms, so it must
    // still be hidden at 499.
    advance(milliseconds{499});
    // The window slides out and hides at the end of its slide.
    EXPECT_FALSE(shown("custom_mc"));
    EXPECT_FALSE(shown("btns.btn_ball"));
    advance(milliseconds{1});
    EXPECT_TRUE(shown("btns.btn_ball"));
}

TEST_F(GameUITest, TheShopButtonMarksTheFirstVisitsOfStages2And4) {
    struct Case {
        int stage;
        bool exclam;
        bool newMark;
    };
    for (const Case c : {Case{ClearStage::FIRST_ENDING, false, false}, Case{ClearStage::IDLE, true, false},
                         Case{ClearStage::FIRST_ESCAPE, true, true}}) {
        SCOPED_TRACE(c.stage);
        enter(c.stage, 5, {MarkFlag::TUTORIAL_STEP1});
        advance(milliseconds{1'000});
        press("btns.btn_shop");
        // Negated because a stored mark reads as false: the expectation is that the press has set
        // it exactly in the stages listed as true.
        EXPECT_EQ(!Framework::current().data->isEnable(MarkFlag::EXCLAM_SHOP), c.exclam);
        EXPECT_EQ(!Framework::current().data->isEnable(MarkFlag::SHOP_NEW_MARK), c.newMark);
        if (c.newMark) {
            EXPECT_FALSE(shown("btns.btn_shop.mc_new"));
        }
        relaunch();
    }
}

TEST_F(GameUITest, AShopVisitHidesTheHudAndBringsBackOnlyWhatShowedBefore) {
    // Below stage 2 the gem shop, options and ranking buttons are not the player's yet; a shop
    // visit must not hand them out.
    for (const int stage : {ClearStage::FIRST_ENDING, ClearStage::IDLE}) {
        SCOPED_TRACE(stage);
        enter(stage, 5, {MarkFlag::TUTORIAL_STEP1});
        advance(milliseconds{1'000});
        const std::vector<std::string> parts{"btn_purchase", "btn_option", "btn_ranking",
                                             "playBar",      "tf_gold",    "btns"};
        std::vector<bool> before;
        for (const auto& part : parts)
            before.push_back(shown(part));
        // Index 1 is btn_option. This makes sure the stage 1 round really starts with a hidden
        // part, without which the comparison after the visit would prove little.
        EXPECT_EQ(before[1], stage >= ClearStage::IDLE);
        press("btns.btn_shop");
        auto window = PopShop::pop();
        ASSERT_TRUE(window);
        for (const auto& part : parts)
            EXPECT_FALSE(shown(part)) << part << " while the shop is open";
        window->remove();
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(shown(parts[i]), before[i]) << parts[i] << " after the shop";
        relaunch();
    }
}

TEST_F(GameUITest, EndingShowsOneAmountOrFivePremiumPiecesAndTheCanText) {
    enter(ClearStage::FIRST_ENDING, 5, {MarkFlag::TUTORIAL_STEP1});
    auto field = addMessageField();
    ui().ending(1);
    // A plain ending puts up one label with the whole amount, in the middle at x 320 and at three
    // times its size.
    auto labels = goldLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_DOUBLE_EQ(labels[0]->value(), 1);
    EXPECT_DOUBLE_EQ(labels[0]->x(), 320);
    EXPECT_DOUBLE_EQ(labels[0]->scaleX(), 3);
    EXPECT_EQ(field->text(), Localizing::get("GameUI-ending-can", StringUtil::numberShotString(1)));
    relaunch();

    enter(ClearStage::IDLE);
    // Both needs are set high so that this ending counts as premium; the amount is then split,
    // 5000 / 5 = 1000 a piece, and the message gets its premium prefix.
    Framework::current().data->hunger = 95;
    Framework::current().data->clean = 95;
    field = addMessageField();
    ui().ending(5000);
    labels = goldLabels();
    ASSERT_EQ(labels.size(), 5u);
    for (const auto& label : labels) {
        EXPECT_DOUBLE_EQ(label->value(), 1000);
        EXPECT_DOUBLE_EQ(label->scaleY(), 2);
        EXPECT_GE(label->x(), 100);
        EXPECT_LT(label->x(), 500);
    }
    EXPECT_EQ(field->text(), "[" + Localizing::get("txt-premium") + "] " +
                                 Localizing::get("GameUI-ending-can", StringUtil::numberShotString(5000)));
}

TEST_F(GameUITest, TheSecondEndingShowsTheKeysPaidAndItsRetryOpensStage5) {
    enter(ClearStage::FIRST_ESCAPE);
    GoldManager::getInstance()->addKey(10);
    auto field = addMessageField();
    // Like the message field, the retry button is supplied by hand, and before ending2() so that
    // the call can find it by its name.
    auto retry = std::make_shared<rt::Sprite>();
    retry->setName("btn_retry");
    main().addChild(retry);
    ui().ending2();
    EXPECT_EQ(field->text(), Localizing::get("GameUI-ending2-key", "10"));
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::MovieClip>(main().getChildAt(main().numChildren() - 1)));
    // Retry answers a full CLICK, where the HUD buttons pressed above act on MOUSE_DOWN.
    retry->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK, 0, 0, 0, 0));
    EXPECT_EQ(Framework::current().data->memoryLoad().isClear, ClearStage::SECOND_ENDING);
}

TEST_F(GameUITest, ThePremiumTutorialTurnsTwoPagesThenFillsTheNeedsAndStartsTheCycle) {
    enter(ClearStage::IDLE);
    // The tutorial is put on top of everything, so it is the last child of the main stage.
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(main().getChildAt(main().numChildren() - 1));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(shown("btns.btn_gift"));
    clip->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK, 0, 0, 0, 0));
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK, 0, 0, 0, 0));
    // The pages run from frame 2 to frame 1 and then on to 3. From there the clip plays by itself,
    // so a lower bound is checked instead of one frame.
    EXPECT_GE(clip->currentFrame(), 3);
    EXPECT_FALSE(at("btns.btn_ball")->mouseEnabled());
    advance(milliseconds{1'000});
    EXPECT_DOUBLE_EQ(Framework::current().data->hunger, 100);
    EXPECT_DOUBLE_EQ(Framework::current().data->clean, 100);
    EXPECT_FALSE(clip->parent());
    EXPECT_TRUE(shown("btns.mc_premium"));
    EXPECT_EQ(logic().state(), PlayState::GROW);
    advance(milliseconds{1'000});
    EXPECT_EQ(logic().state(), PlayState::CICLE);
}

TEST_F(GameUITest, TheKeyHandShowsAtStage5UntilTheKeyButtonIsPressed) {
    enter(ClearStage::SECOND_ENDING);
    auto btns = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at("btns"));
    ASSERT_TRUE(btns);
    auto hand = btns->getChildAt(btns->numChildren() - 1);
    // The hand hangs just above the key button, pointing at it.
    const auto key = at("btns.btn_key");
    EXPECT_NEAR(hand->x(), key->x(), 20);
    EXPECT_LT(hand->y(), key->y());
    EXPECT_GT(hand->y(), key->y() - 60);
    // Two marks are kept apart: this one is set as soon as the hand has appeared, while
    // KEY_TUTORIAL is checked once the button has been pressed.
    EXPECT_FALSE(Framework::current().data->isEnable(MarkFlag::KEY_TUTORIAL_SHOWN));
    press("btns.btn_key");
    EXPECT_FALSE(hand->parent());
    EXPECT_FALSE(Framework::current().data->isEnable(MarkFlag::KEY_TUTORIAL));
}

} // namespace
} // namespace game::testing
