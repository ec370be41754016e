// The scene flow and the story frames of the main stage.
#include "game/framework/GameScene.h"

#include "game/FeverRain.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameLogic.h"
#include "game/framework/MainStage.h"
#include "game/framework/SceneName.h"
#include "game/popup/PopReset.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Timeline.h"
#include "tests/game/GameFixture.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------------------------
// The announcement rule, on a bare timeline: listeners of a scene change find the destination
// frame's script already run and `scene` already set.

class GameSceneAnnouncementTest : public rt::testing::RuntimeFixture {
protected:
    /// The test's run: everything it makes goes with the fixture.
    Framework run_;

    void SetUp() override {
        rt::Timeline::Definition frames;
        // Scene lengths add up to the frame numbers used below: 21 startup frames put title at 22,
        // then 22 + 2 = 24 for intro, 24 + 2 = 26 for game, 26 + 4 = 30 for ending and 30 + 434 =
        // 464 for ending2.
        frames.scenes = {{"startup", 21}, {"title", 2},    {"intro", 2},
                         {"game", 4},     {"ending", 434}, {"ending2", 3}};
        root->setTimeline(std::make_shared<const rt::Timeline>(std::move(frames)));
        for (int frame : {22, 24, 26, 464})
            root->addFrameScript(frame, [this, frame] {
                // Reads the scene member when the frame runs, not when the script is added; the
                // GameScene does not exist yet at this point.
                log.push_back("script " + std::to_string(frame) + " in " + scene->scene);
            });
        Framework::current().root = root;
        scene = std::make_shared<GameScene>();
        scene->addEventListener(rt::Event::CHANGE, [this](rt::Event&) {
            log.push_back("announced " + scene->scene + " at " + std::to_string(root->currentFrame()));
        });
    }
    // Drops the framework's reference to the root while the framework still exists.
    void TearDown() override { Framework::current().root.reset(); }

    std::shared_ptr<rt::MovieClip> root = std::make_shared<rt::MovieClip>();
    std::shared_ptr<GameScene> scene;
    std::vector<std::string> log;
};

TEST_F(GameSceneAnnouncementTest, TheDestinationScriptRunsBeforeTheChangeIsAnnounced) {
    struct Case {
        void (GameScene::*go)();
        std::vector<std::string> expected;
    };
    // The cases share one timeline, so each starts where the last one ended; the final one jumps
    // backwards, from 464 to 22.
    const Case cases[] = {
        {&GameScene::goIntro, {"script 24 in intro", "announced intro at 24"}},
        {&GameScene::goGame, {"script 26 in game", "announced game at 26"}},
        {&GameScene::goEnding2, {"script 464 in ending2", "announced ending2 at 464"}},
        {&GameScene::goTitle, {"script 22 in title", "announced title at 22"}},
    };
    for (const auto& c : cases) {
        log.clear();
        ((*scene).*c.go)();
        // Comparing the whole log checks the order and also rules out a second script run or a
        // repeated announcement.
        EXPECT_EQ(log, c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// The whole game.

class GameSceneTest : public testing::GameFixture {
protected:
    /// The new player's hint: the pointing hand the title adds at (425, 450), half size.
    std::shared_ptr<rt::DisplayObject> hint() {
        // The hint is recognised by position and scale, and null means it is not on the stage, so
        // tests can assert both its presence and its absence.
        for (int i = 0; i < main().numChildren(); ++i) {
            auto child = main().getChildAt(i);
            if (child->x() == 425 && child->y() == 450 && child->scaleX() == 0.5)
                return child;
        }
        return nullptr;
    }
    /// A saved game at `stage`, relaunched to its title.
    void relaunchAt(int stage, const std::string& name) {
        // An empty name leaves firstName as it was instead of clearing it, so a test that needs an
        // unnamed player must not have set a name before.
        record().isClear = stage;
        if (!name.empty())
            record().firstName = name;
        // Pending changes are flushed before the restart, so the relaunched game starts from the
        // edited record.
        Framework::current().data->flushPending();
        restart();
    }
    /// From the title into the game scene, as a returning player with a named pet.
    void enterGame() {
        tap("btn_start2");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(scene().scene, SceneName::GAME);
        ASSERT_EQ(main().currentFrame(), MainStage::FRAME_GAME);
    }
};

TEST_F(GameSceneTest, ANewPlayerSeesTheHintAtThreeSecondsUntilStartIsPressed) {
    EXPECT_EQ(scene().scene, SceneName::TITLE);
    EXPECT_TRUE(at("btn_start1"));
    // Stopping 1 ms short and then adding that millisecond pins the delay exactly: a hint that
    // came early or late would fail one of the two checks.
    advance(GameScene::HINT_DELAY - 1ms);
    EXPECT_FALSE(hint());
    advance(1ms);
    // Keeps the hint alive after its removal, so that its missing parent can be checked below.
    auto shown = hint();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->mouseEnabled());

    tap("btn_start1");
    EXPECT_FALSE(shown->parent());
    EXPECT_EQ(scene().scene, SceneName::INTRO);
    EXPECT_EQ(main().currentFrame(), 24);
    EXPECT_FALSE(Framework::current().data->isEnable(MarkFlag::TITLE_START));
    EXPECT_EQ(logged(FirebaseManager::TITLE_INIT), 1u);
    EXPECT_EQ(logged(FirebaseManager::TITLE_START), 1u);
}

TEST_F(GameSceneTest, AQuickStartNeverShowsTheHint) {
    advance(1s);
    tap("btn_start1");
    // The clock reaches 6 s in all, well past the hint's three seconds, so a hint still pending
    // after the press would have appeared.
    advance(5s);
    EXPECT_FALSE(hint());
}

TEST_F(GameSceneTest, TheReturningPlayersStartGoesToNamingOnlyWithoutAName) {
    struct Case {
        std::string name;
        const char* scene;
        int frame;
    };
    // The unnamed case has to come first: relaunchAt with an empty name would keep "Pip" from an
    // earlier pass.
    for (const Case& c :
         {Case{"", SceneName::INTRO, 24}, Case{"Pip", SceneName::GAME, MainStage::FRAME_GAME}}) {
        relaunchAt(1, c.name);
        EXPECT_EQ(main().currentFrame(), 23) << "the returning player's title";
        EXPECT_EQ(scene().scene, SceneName::TITLE);
        tap("btn_start2");
        EXPECT_EQ(scene().scene, c.scene) << "name '" << c.name << "'";
        EXPECT_EQ(main().currentFrame(), c.frame);
        // One press is expected in both passes, so the count must start afresh with each relaunch.
        EXPECT_EQ(logged(FirebaseManager::TITLE2_START), 1u);
    }
}

TEST_F(GameSceneTest, TheNamingScreenEntersTheGameASecondAfterConfirming) {
    tap("btn_start1");
    auto field = std::dynamic_pointer_cast<rt::TextField>(at("tf_intro"));
    ASSERT_TRUE(field);
    field->setText("Pip");
    tap("btn_game_start");
    EXPECT_FALSE(at("btn_game_start")->mouseEnabled()) << "one confirmation only";
    // The scene must still be the intro 1 ms before the delay ends and the game once it has ended.
    advance(GameScene::INTRO_DELAY - 1ms);
    EXPECT_EQ(scene().scene, SceneName::INTRO);
    advance(1ms);
    EXPECT_EQ(scene().scene, SceneName::GAME);
    EXPECT_EQ(main().currentFrame(), MainStage::FRAME_GAME);
    EXPECT_FALSE(Framework::current().data->isEnable(MarkFlag::INTRO_NEXT));
}

TEST_F(GameSceneTest, AnEmptyNameDoesNotConfirm) {
    tap("btn_start1");
    std::dynamic_pointer_cast<rt::TextField>(at("tf_intro"))->setText("");
    tap("btn_game_start");
    advance(2s);
    EXPECT_EQ(scene().scene, SceneName::INTRO);
}

TEST_F(GameSceneTest, TheFirstEndingPaysOneLemonAndReturnsASecondAndAHalfAfterItsLastFrame) {
    relaunchAt(0, "Pip");
    // A stage-0 player with a name still sees the first-time title; go in through the naming.
    tap("btn_start1");
    tap("btn_game_start");
    // Waits out the delay between confirming the name and entering the game.
    ASSERT_TRUE(runUntil([this] { return scene().scene == SceneName::GAME; }));
    // Taken before the ending starts, so the payment is measured as a difference.
    const double lemons = GoldManager::getInstance()->gold();

    Framework::current().logic->ending();
    ASSERT_EQ(main().currentFrame(), MainStage::FRAME_PARK);
    EXPECT_EQ(at("tf_gold")->x(), MainStage::PARKED_X) << "the first cycle parks the counter";
    ASSERT_TRUE(runUntil([this] { return scene().scene == SceneName::ENDING; }));
    // The fall ends within a frame's enter-frame handlers; the same frame's pulse moves on once.
    EXPECT_LE(main().currentFrame(), MainStage::FRAME_ENDING + 1);
    EXPECT_EQ(record().isClear, 1) << "before the ending music starts";
    EXPECT_EQ(logged(FirebaseManager::GO_FIRST_ENDING), 1u);

    // Checking the frame before as well ties the payment to frame 357: the balance is unchanged at
    // 356 and one higher at 357.
    ASSERT_TRUE(untilFrame(356));
    EXPECT_EQ(GoldManager::getInstance()->gold(), lemons);
    ASSERT_TRUE(untilFrame(357));
    EXPECT_EQ(GoldManager::getInstance()->gold(), lemons + 1);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(at("tf_gold"))->text(), "1");

    ASSERT_TRUE(untilFrame(MainStage::FRAME_FIRST_ENDING_END));
    // The wait counts from reaching the last frame, so the clock must not be moved between these
    // two lines.
    advance(MainStage::RETRY_FIRST_DELAY - 1ms);
    EXPECT_EQ(main().currentFrame(), MainStage::FRAME_FIRST_ENDING_END) << "the ending holds its last frame";
    EXPECT_EQ(scene().scene, SceneName::ENDING);
    advance(1ms);
    EXPECT_EQ(scene().scene, SceneName::GAME);
    EXPECT_EQ(main().currentFrame(), MainStage::FRAME_GAME);
    // Checks that the counter has left its parked position, without fixing where it goes.
    EXPECT_NE(at("tf_gold")->x(), MainStage::PARKED_X) << "the counter comes back as placed";
    EXPECT_FALSE(Framework::current().data->isEnable(MarkFlag::ENDING_HOME));
}

TEST_F(GameSceneTest, LaterEndingsChirpOnceOrTwiceByStageThenPayTheCanAndGoBack) {
    for (int stage : {1, 2}) {
        relaunchAt(stage, "Pip");
        enterGame();
        // Counted after entering the game, so chirps from the title do not matter. The difference
        // must be 1 at stage 1 and 2 at stage 2.
        const std::size_t chirps = played("sound_chick");
        scene().goEnding();
        EXPECT_EQ(main().currentFrame(), MainStage::FRAME_FAST_ENDING);
        EXPECT_EQ(played("sound_chick") - chirps, stage >= 2 ? 2u : 1u) << "stage " << stage;
        // Taken once the ending has begun, so the one extra entry must come from the frames up to
        // 402.
        const auto cans = record().ar.size();
        ASSERT_TRUE(untilFrame(402));
        EXPECT_EQ(record().ar.size(), cans + 1);
        ASSERT_TRUE(runUntil([this] { return scene().scene == SceneName::GAME; }));
        EXPECT_EQ(main().currentFrame(), MainStage::FRAME_GAME);
    }
}

TEST_F(GameSceneTest, TheSecondEndingDropsFiveLemonsAtTheirTimes) {
    relaunchAt(4, "Pip");
    enterGame();
    scene().goEnding2();
    ASSERT_TRUE(untilFrame(MainStage::FRAME_ENDING2_END));
    // The count is a running total over all FeverRain objects, so the lemons are measured from
    // this value.
    const std::size_t before = FeverRain::createdCount();
    const auto start = now();
    const std::chrono::milliseconds times[] = {500ms, 700ms, 900ms, 1100ms, 1300ms};
    for (std::size_t i = 0; i < 5; ++i) {
        // Works from the fixed start time, so the steps do not add up errors. For the second lemon
        // the clock stands at 500 ms and the target is 699, giving a step of 199 ms; the next
        // millisecond reaches 700.
        advance(start + times[i] - 1ms - now());
        EXPECT_EQ(FeverRain::createdCount(), before + i) << "just before lemon " << i + 1;
        advance(1ms);
        EXPECT_EQ(FeverRain::createdCount(), before + i + 1) << "lemon " << i + 1;
    }
    // Time for a sixth lemon to show itself, if one were scheduled.
    advance(2s);
    EXPECT_EQ(FeverRain::createdCount(), before + 5);
    EXPECT_EQ(main().currentFrame(), MainStage::FRAME_ENDING2_END) << "the second ending holds";
}

TEST_F(GameSceneTest, TheResetWipesTheSaveAndShowsTheFirstTimeTitleWithoutASceneChange) {
    relaunchAt(2, "Pip");
    // A balance other than zero, so the zero expected below can come only from the reset.
    GoldManager::getInstance()->setGold(500);
    int announced = 0;
    // Added after the relaunch, to the scene now in use, so the changes made while starting up are
    // not counted.
    scene().addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++announced; });
    // Fetched before the reset, because the first-time title has a different start button and this
    // one could no longer be found by name.
    auto oldStart = at("btn_start2");
    tap("btn_reset");
    std::shared_ptr<PopReset> question;
    // The popup has no known name here, so it is found by type; the cast gives null for other
    // children and the loop stops at the first match.
    for (int i = 0; i < main().numChildren() && !question; ++i)
        question = std::dynamic_pointer_cast<PopReset>(main().getChildAt(i));
    ASSERT_TRUE(question) << "the reset question is open";
    // The title's own button has the same name, so this one is looked up inside the popup.
    tap(*question->getChildByName("btn_reset"));
    EXPECT_FALSE(question->parent());
    EXPECT_EQ(main().currentFrame(), MainStage::FRAME_TITLE);
    EXPECT_TRUE(at("btn_start1"));
    EXPECT_EQ(record().isClear, 0);
    // Either no name at all or an empty one counts as wiped.
    EXPECT_FALSE(record().firstName.has_value() && !record().firstName->empty());
    EXPECT_EQ(GoldManager::getInstance()->gold(), 0);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(scene().scene, SceneName::TITLE);
    // The returning player's button, had it stayed, would start nothing.
    ASSERT_TRUE(oldStart);
    EXPECT_FALSE(oldStart->hasEventListener(rt::MouseEvent::CLICK));
}

} // namespace
} // namespace game
