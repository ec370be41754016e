/*
 * Runs the host from launch to the title and checks the order of construction, the timing of the
 * first frames, scaling on resize, and the slowdown while deactivated. The back key tests then
 * start from the title and set the scene name by hand, because the key's effect depends on the
 * scene, the open windows, vetoes and text focus. Open windows are counted through the popup list,
 * which shows whether a press opened or closed something.
 */
#include "game/framework/GameData.h"
#include "game/gpu/StageData.h"
#include "game/popup/PopExit.h"
#include "game/popup/Popup.h"
#include "game/ui/BackManager.h"
#include "runtime/Keyboard.h"
#include "runtime/TextField.h"
#include "tests/game/GameHostFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <vector>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class StartUpTest : public GameHostFixture {};

TEST_F(StartUpTest, HubBuildsItsManagersAndServicesInOrder) {
    std::vector<std::string> steps;
    const auto level = rt::Log::level();
    // The start-up lines are captured at Debug level, so the level is set before the title is
    // reached and put back afterwards for the tests that follow.
    rt::Log::setLevel(rt::LogLevel::Debug);
    {
        // The sink lives only inside this block, so capturing ends before the steps are compared.
        rt::Log::ScopedSink sink([&](rt::LogLevel, std::string_view line) {
            // The prefix is ten characters long, so substr(10) leaves just the step's name.
            if (line.starts_with("start-up: "))
                steps.emplace_back(line.substr(10));
        });
        toTitle();
    }
    rt::Log::setLevel(level);
    // ElementsAre demands the same names, in the same order and number, so a step added to or
    // moved in the start-up has to be changed here too.
    EXPECT_THAT(steps, ::testing::ElementsAre("Debug", "GameScene", "GameLogic", "GameData", "GameUI",
                                              "GameSound", "GoldTimer", "Key", "UpgradeManager",
                                              "StopCheckManager", "SystemKeepAwake", "SystemSilentSwitch",
                                              "ADMobUtil", "FirebaseManager", "VisitorCounter",
                                              "VersionCheck", "hub listeners", "TimeSync", "InAppUtil"));
}

TEST_F(StartUpTest, FramesOneToFourWaitForTheirWorkThenTheSplashPlaysToTheTitle) {
    auto& clock = rt::Runtime::current().clock();
    std::vector<std::pair<int, milliseconds>> firstSeen;
    // Notes the run time only when the frame number differs from the last one noted, which gives
    // the moment each frame was first seen. Frame 22 ends the wait.
    advanceUntil([&] {
        const int frame = main().currentFrame();
        if (firstSeen.empty() || firstSeen.back().first != frame)
            firstSeen.emplace_back(frame, clock.runTime());
        return frame == 22;
    });
    std::vector<int> frames;
    for (auto& [frame, at] : firstSeen)
        frames.push_back(frame);
    // Frames 1 to 4 step on only through their completions (frame 4's texts may arrive within the
    // frame it began in); then the splash plays frame by frame. Frames are sampled once a frame,
    // so times are good to one frame (23 ms).
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ((std::vector<int>(frames.begin(), frames.begin() + 3)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(frames[3] == 4 || frames[3] == 5) << frames[3];
    // The main timeline may only move forward on its way to the title.
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(frames.back(), 22);
    // At 45 frames a second a frame lasts about 22.2 ms, rounded up here. It is added to each
    // measured gap because sampling can make a 500 ms wait look up to a frame shorter.
    const milliseconds oneFrame(23);
    // Frame 2 waits 500 ms before frame 3; frame 3 waits 500 ms after the pet bundle.
    EXPECT_GE(firstSeen[2].second - firstSeen[1].second + oneFrame, milliseconds(500));
    EXPECT_GE(firstSeen[3].second - firstSeen[2].second + oneFrame, milliseconds(500));
    EXPECT_EQ(Framework::current().scene->scene, "title");
    EXPECT_FALSE(main().isPlaying());
    EXPECT_TRUE(Framework::current().isSystemEnable());
    EXPECT_EQ(stage().frameRate(), 45);
}

TEST_F(StartUpTest, ResizeStretchesPerAxisAndKeepsTheLogoInProportion) {
    toTitle();
    stage().resize(1080, 1920);
    // These factors correspond to a 640 by 960 layout: 1080 / 640 is 1.6875 and 1920 / 960 is 2.
    EXPECT_DOUBLE_EQ(StageData::current().scaleX, 1.6875);
    EXPECT_DOUBLE_EQ(StageData::current().scaleY, 2);
    EXPECT_DOUBLE_EQ(main().scaleX(), 1.6875);
    EXPECT_DOUBLE_EQ(main().scaleY(), 2);
    auto logo = at("mc_img");
    ASSERT_TRUE(logo);
    // The logo undoes the uneven stretch with its own scale. Its total must be 1.6875 on both
    // axes, so its own y scale is 1.6875 / 2, or 0.84375.
    EXPECT_DOUBLE_EQ(logo->scaleX() * main().scaleX(), 1.6875);
    EXPECT_DOUBLE_EQ(logo->scaleY() * main().scaleY(), 1.6875);
    const auto centre = main().projectionCenter();
    ASSERT_TRUE(centre);
    // Only the x of the projection centre follows the stretch, giving 1122.1875; y stays at 650.
    EXPECT_DOUBLE_EQ(centre->x, 665 * 1.6875);
    EXPECT_DOUBLE_EQ(centre->y, 650);
}

TEST_F(StartUpTest, DeactivationDropsToOneFramePerSecondUntilTheReturn) {
    toTitle();
    stage().deactivate();
    EXPECT_FALSE(Framework::current().isSystemEnable());
    EXPECT_EQ(stage().frameRate(), 1);
    // Counted from after the deactivation. Three seconds at one frame per second give about three
    // frames, and the limit of 4 leaves room for one at the edge; at 45 there would be about 135.
    const auto before = rt::Runtime::current().frameLoop().frameCount();
    advance(milliseconds(3000));
    EXPECT_LE(rt::Runtime::current().frameLoop().frameCount() - before, 4u);
    stage().activate();
    EXPECT_TRUE(Framework::current().isSystemEnable());
    EXPECT_EQ(stage().frameRate(), 45);
}

class BackKeyTest : public GameHostFixture {
protected:
    void SetUp() override {
        GameHostFixture::SetUp();
        toTitle();
    }
    // Sends a full press, down and then up, through the stage as the platform would.
    void pressBack(std::uint32_t code = rt::Keyboard::BACK) {
        stage().keyDown(code);
        stage().keyUp(code);
    }
};

TEST_F(BackKeyTest, OutsideTheGameWithNothingOpenNothingHappens) {
    pressBack();
    EXPECT_EQ(Popup::getLength(), 0u);
}

TEST_F(BackKeyTest, InTheGameItOffersToQuitOnceAndThenClosesTheQuestion) {
    // Only the scene's name is changed; no game is started, so the tests cover the key's decision
    // and not the play logic.
    Framework::current().scene->scene = SceneName::GAME;
    pressBack();
    ASSERT_EQ(Popup::getLength(), 1u);
    EXPECT_FALSE(PopExit::create()) << "a second quit question while one is open";
    pressBack();
    EXPECT_EQ(Popup::getLength(), 0u);
}

TEST_F(BackKeyTest, ALockedTopWindowStaysAndNothingElseOpens) {
    Framework::current().scene->scene = SceneName::GAME;
    pressBack();
    ASSERT_EQ(Popup::getLength(), 1u);
    // The lock is set on the window that the first press opened; the second press must neither
    // close it nor put another on top.
    Popup::ar_pop().back()->lock_close = true;
    pressBack();
    EXPECT_EQ(Popup::getLength(), 1u);
}

TEST_F(BackKeyTest, AVetoStopsOnePressOnly) {
    Framework::current().scene->scene = SceneName::GAME;
    bool veto = true;
    // The listener vetoes the first press and then clears its own flag, so the second press goes
    // through.
    const auto id = BackManager::dispatcher().addEventListener(BackManager::EVENT_BACK, [&](rt::Event&) {
        if (veto)
            BackManager::stopBack();
        veto = false;
    });
    pressBack();
    EXPECT_EQ(Popup::getLength(), 0u);
    pressBack();
    EXPECT_EQ(Popup::getLength(), 1u);
    // The listener refers to a local variable by reference, so it must be gone before the test
    // returns.
    BackManager::dispatcher().removeEventListener(id);
}

TEST_F(BackKeyTest, TheNamingSceneLeavesTheKeysToThePlatform) {
    Framework::current().scene->scene = SceneName::INTRO;
    pressBack();
    pressBack(rt::Keyboard::BACKSPACE);
    EXPECT_EQ(Popup::getLength(), 0u);
}

TEST_F(BackKeyTest, BackspaceInAFocusedTextFieldEditsTextAndClosesNothing) {
    Framework::current().scene->scene = SceneName::GAME;
    auto field = std::make_shared<rt::TextField>();
    field->setType(rt::TextField::Type::Input);
    field->setText("Pip");
    main().addChild(field);
    stage().setFocus(field);
    // The same key has two meanings: with the field focused it deletes the last letter, and once
    // focus is cleared it acts as the back key and opens a window.
    pressBack(rt::Keyboard::BACKSPACE);
    EXPECT_EQ(Popup::getLength(), 0u);
    EXPECT_EQ(field->text(), "Pi");
    stage().setFocus(nullptr);
    pressBack(rt::Keyboard::BACKSPACE);
    EXPECT_EQ(Popup::getLength(), 1u);
}

} // namespace
} // namespace game::testing
