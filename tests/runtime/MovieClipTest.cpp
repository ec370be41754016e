/*
 * Drives MovieClip through jumps, single steps and pulses, and checks the playhead, the children
 * placed by the timeline and the frame scripts. A Timeline::Definition lists scenes, labels and
 * placements; Timeline validates it and the clip then plays it. Entering a frame first updates the
 * placed children and then runs that frame's script, which may itself jump, stop or drop the clip.
 * Dotted lookup of nested children is checked at the end.
 */
#include "runtime/MovieClip.h"

#include "runtime/DisplayPath.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rt {
namespace {

// Builds a placement for the frames from to to, both included. Its factory makes a new Sprite on
// each call, which lets a test tell a kept instance from a fresh one.
Timeline::Placement placed(std::string name, int from, int to, int layer = 0) {
    Timeline::Placement p;
    p.name = name;
    p.from = from;
    p.to = to;
    p.layer = layer;
    p.pose.x = 10;
    p.pose.y = 20;
    p.make = [] { return std::make_shared<Sprite>(); };
    return p;
}

std::shared_ptr<MovieClip> clipWith(Timeline::Definition def) {
    auto clip = std::make_shared<MovieClip>();
    clip->setTimeline(std::make_shared<const Timeline>(std::move(def)));
    return clip;
}

// Lists the names in child order, so that comparisons check depth as well as presence.
std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> names;
    for (const auto& child : c.children())
        names.push_back(child->name());
    return names;
}

// start 1-3, title 4-5, game 6-9.
Timeline::Definition scenedDefinition() {
    // Label frames count from the start of the clip, not of their scene: frame 8 is the third
    // frame of game. The total is left out and follows from the scenes, 3 + 2 + 4 = 9.
    Timeline::Definition def;
    def.scenes = {{"start", 3}, {"title", 2}, {"game", 4}};
    def.labels = {{"title2", 5}, {"fast", 8}};
    return def;
}

TEST(MovieClipTest, FramesCountAcrossScenesAndLabelsFollowThePlayhead) {
    auto clip = clipWith(scenedDefinition());
    ASSERT_EQ(clip->totalFrames(), 9);

    struct Case {
        const char* what;
        std::function<bool(MovieClip&)> go;
        bool accepted;
        int frame;
        const char* scene;
        const char* label;
        const char* frameLabel;
    };
    // The cases share one clip and run in order: the refused jumps at the end expect frame 4
    // because the last accepted one left the clip there. Frame 2 of game is 5 + 2 = 7. The label
    // column holds the latest label at or before the playhead within its scene, the last column
    // only a label on that very frame: at frame 9 they are fast and empty.
    const Case cases[] = {
        {"number within a scene", [](MovieClip& c) { return c.gotoAndStop(2, "game"); }, true, 7, "game", "",
         ""},
        {"label", [](MovieClip& c) { return c.gotoAndStop("title2"); }, true, 5, "title", "title2", "title2"},
        {"label of an earlier frame", [](MovieClip& c) { return c.gotoAndStop(9); }, true, 9, "game", "fast",
         ""},
        {"label of another scene is not current", [](MovieClip& c) { return c.gotoAndStop(6); }, true, 6,
         "game", "", ""},
        {"label within its scene", [](MovieClip& c) { return c.gotoAndStop("fast", "game"); }, true, 8,
         "game", "fast", "fast"},
        {"number past the end clamps", [](MovieClip& c) { return c.gotoAndStop(99); }, true, 9, "game",
         "fast", ""},
        {"number past its scene clamps", [](MovieClip& c) { return c.gotoAndStop(99, "title"); }, true, 5,
         "title", "title2", "title2"},
        {"first frame of a scene", [](MovieClip& c) { return c.gotoAndStop(1, "title"); }, true, 4, "title",
         "", ""},
        {"unknown label", [](MovieClip& c) { return c.gotoAndStop("nope"); }, false, 4, "title", "", ""},
        {"label outside the scene named", [](MovieClip& c) { return c.gotoAndStop("fast", "title"); }, false,
         4, "title", "", ""},
        {"unknown scene", [](MovieClip& c) { return c.gotoAndStop(1, "nowhere"); }, false, 4, "title", "",
         ""},
    };
    // Swallows whatever is logged while the refused jumps run.
    Log::ScopedSink quiet([](LogLevel, std::string_view) {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.go(*clip), c.accepted);
        EXPECT_EQ(clip->currentFrame(), c.frame);
        EXPECT_EQ(clip->currentScene().name, c.scene);
        EXPECT_EQ(clip->currentLabel(), c.label);
        EXPECT_EQ(clip->currentFrameLabel(), c.frameLabel);
    }
}

TEST(MovieClipTest, TimelineRejectsInconsistentDefinitions) {
    auto withScenes = [](std::vector<std::pair<std::string, int>> scenes, int total) {
        Timeline::Definition def;
        def.scenes = std::move(scenes);
        def.totalFrames = total;
        return def;
    };
    // The scenes add up to 4 frames, which contradicts the stated total of 5. The next two
    // definitions repeat a scene name and give a scene no frames.
    EXPECT_THROW(Timeline(withScenes({{"a", 2}, {"b", 2}}, 5)), std::invalid_argument);
    EXPECT_THROW(Timeline(withScenes({{"a", 2}, {"a", 2}}, 0)), std::invalid_argument);
    EXPECT_THROW(Timeline(withScenes({{"a", 0}}, 0)), std::invalid_argument);
    Timeline::Definition labels;
    labels.totalFrames = 3;
    labels.labels = {{"x", 1}, {"x", 2}};
    EXPECT_THROW(Timeline{labels}, std::invalid_argument);
    // Frame 4 lies beyond a clip of 3 frames; the placement below breaks the same bound with its
    // last frame.
    labels.labels = {{"x", 4}};
    EXPECT_THROW(Timeline{labels}, std::invalid_argument);
    Timeline::Definition span;
    span.totalFrames = 3;
    span.placements = {placed("a", 2, 4)};
    EXPECT_THROW(Timeline{span}, std::invalid_argument);
}

// Puts a five-frame clip on a stage. SetUp touches nothing but the clip and the stage's children,
// so a test may call it again to get a second clip.
class TimelineFixture : public ::testing::Test {
protected:
    // Five frames: "a" on 2-3, "b" on 2 only (layer 1), "c" on 4-5 (layer 1).
    void SetUp() override {
        Timeline::Definition def;
        def.totalFrames = 5;
        def.placements = {placed("a", 2, 3), placed("b", 2, 2, 1), placed("c", 4, 5, 1)};
        clip = clipWith(std::move(def));
        stage->addChild(clip);
    }

    // Logs the frame number whenever that frame's script runs, so the log shows both the order and
    // the number of runs.
    void record(int frame) {
        clip->addFrameScript(frame, [this, frame] { log.push_back(frame); });
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::shared_ptr<MovieClip> clip;
    std::vector<int> log;
};

TEST_F(TimelineFixture, GotoPlacesChildrenAndRunsTheScriptBeforeReturning) {
    bool sawChildren = false;
    clip->addFrameScript(2, [&] {
        log.push_back(clip->currentFrame());
        // Looked up from inside the script, because a check after the jump could not tell whether
        // the children were placed before the script ran.
        sawChildren = clip->getChildByName("a") && clip->getChildByName("b");
    });
    clip->gotoAndStop(2);
    EXPECT_EQ(log, std::vector<int>{2});
    EXPECT_TRUE(sawChildren);
    EXPECT_FALSE(clip->isPlaying());
    // Going to the frame the clip is on enters nothing again.
    clip->gotoAndPlay(2);
    EXPECT_EQ(log, std::vector<int>{2});
    EXPECT_TRUE(clip->isPlaying());
}

// The outer jump asks to play, the inner one to stop. The inner one wins: once the script has
// moved the playhead, the outer jump must neither restart the clip nor put back the children of
// frame 2. It still reports success.
TEST_F(TimelineFixture, ScriptThatGoesElsewhereLeavesTheRestToTheInnerGoto) {
    clip->addFrameScript(2, [this] {
        log.push_back(2);
        clip->gotoAndStop(4);
    });
    record(4);
    EXPECT_TRUE(clip->gotoAndPlay(2));
    EXPECT_EQ(log, (std::vector<int>{2, 4}));
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(childNames(*clip), std::vector<std::string>{"c"});
}

TEST_F(TimelineFixture, PlacedInstanceIsKeptWithinItsSpanAndFreshOnReentry) {
    clip->gotoAndStop(2);
    auto first = clip->getChildByName("a");
    ASSERT_TRUE(first);
    int removedFromStage = 0;
    first->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removedFromStage; });
    // Does nothing when called; it marks this instance, so that the one placed later can be shown
    // to start without listeners.
    first->addEventListener(Event::CHANGE, [](Event&) {});
    first->setX(500);
    first->setVisible(false);

    clip->gotoAndStop(3);
    EXPECT_EQ(clip->getChildByName("a"), first) << "still within its span";
    // A placement without keys sets its pose only on creation, so a change made by code lasts for
    // the span.
    EXPECT_EQ(first->x(), 500);

    clip->gotoAndStop(5);
    EXPECT_FALSE(clip->getChildByName("a"));
    EXPECT_EQ(removedFromStage, 1);

    clip->gotoAndStop(2);
    auto second = clip->getChildByName("a");
    ASSERT_TRUE(second);
    // The test still holds the first instance, so its address cannot be reused and the comparison
    // is reliable.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->x(), 10);
    EXPECT_EQ(second->y(), 20);
    EXPECT_TRUE(second->visible());
    EXPECT_FALSE(second->hasEventListener(Event::CHANGE));
}

TEST_F(TimelineFixture, PlacedInstanceRemovedByCodeStaysAwayUntilItsSpanIsEnteredAgain) {
    clip->gotoAndStop(2);
    clip->removeChild(clip->getChildByName("a").get());
    // Frame 3 belongs to the span of frame 2, so it must not bring the child back. Frame 1 ends
    // that span, and frame 3 then counts as a new entry although the span begins at 2.
    clip->gotoAndStop(3);
    EXPECT_FALSE(clip->getChildByName("a"));
    clip->gotoAndStop(1);
    clip->gotoAndStop(3);
    EXPECT_TRUE(clip->getChildByName("a"));
}

TEST_F(TimelineFixture, CodeChildrenStayAndPlacedOnesTakeTheirDepth) {
    auto mine = std::make_shared<Sprite>();
    mine->setName("mine");
    clip->addChild(mine);
    clip->gotoAndStop(2);
    // The code's child was there first, yet the placed ones go beneath it, in layer order.
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"a", "b", "mine"}));
    clip->gotoAndStop(4);
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"c", "mine"}));
    clip->gotoAndStop(1);
    EXPECT_EQ(childNames(*clip), std::vector<std::string>{"mine"});
    EXPECT_EQ(clip->getChildByName("mine"), mine);
}

TEST_F(TimelineFixture, PlayingClipLoopsAtThePulseAndStopsWhereItsScriptSaysSo) {
    for (int f = 1; f <= 5; ++f)
        record(f);
    for (int i = 0; i < 7; ++i)
        MovieClip::advanceTimelines();
    // The first pulse runs frame 1's script, the next ones step, and 5 wraps to 1.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"a", "b"}));

    // Replaces the recording script of frame 4, which is why 4 appears once below. The clip stands
    // on 2, so two pulses reach 4 and the other three change nothing.
    clip->addFrameScript(4, [this] {
        log.push_back(4);
        clip->stop();
    });
    log.clear();
    for (int i = 0; i < 5; ++i)
        MovieClip::advanceTimelines();
    EXPECT_EQ(log, (std::vector<int>{3, 4}));
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
}

// A new clip still owes the script of frame 1 to its first pulse. Jumping away cancels that debt,
// and the pulses then find a stopped clip.
TEST_F(TimelineFixture, GotoBeforeTheFirstPulseDropsTheFirstFrameScript) {
    record(1);
    record(3);
    clip->gotoAndStop(3);
    MovieClip::advanceTimelines();
    MovieClip::advanceTimelines();
    EXPECT_EQ(log, std::vector<int>{3});
}

TEST_F(TimelineFixture, ScriptMayRemoveItsClipAndDropTheLastReference) {
    // Releases both the stage's reference and the fixture's while the clip is still running this
    // script. The clip has to survive until the script returns, and no longer.
    auto dropSelf = [this] {
        stage->removeChild(clip.get());
        clip.reset();
    };
    std::weak_ptr<MovieClip> weak = clip;
    clip->addFrameScript(2, dropSelf);
    MovieClip::advanceTimelines();
    MovieClip::advanceTimelines();
    EXPECT_TRUE(weak.expired());
    // One more pulse after the clip is gone: the list of timelines must cope with the missing
    // entry.
    MovieClip::advanceTimelines();

    SetUp();
    weak = clip;
    clip->addFrameScript(3, dropSelf);
    // Called through a raw pointer because the script empties the shared one during the call.
    MovieClip* raw = clip.get();
    raw->gotoAndPlay(3);
    EXPECT_TRUE(weak.expired());
}

// Frames 2 and 3 send the clip to each other forever. That this test returns at all is half of
// what it checks; the error line is the other half.
TEST_F(TimelineFixture, ScriptsThatKeepJumpingAreStoppedAndReported) {
    clip->addFrameScript(2, [this] { clip->gotoAndStop(3); });
    clip->addFrameScript(3, [this] { clip->gotoAndStop(2); });
    std::vector<std::string> errors;
    Log::ScopedSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error)
            errors.emplace_back(message);
    });
    clip->gotoAndStop(2);
    EXPECT_FALSE(errors.empty());
}

TEST(MovieClipTest, KeyedInstanceFollowsItsKeys) {
    Timeline::Definition def;
    auto p = placed("ball", 1, 5);
    Timeline::Pose start;
    Timeline::Pose end;
    end.x = 100;
    end.alpha = 0.5;
    end.visible = false;
    // Frame 3 is (3 - 1) / (5 - 1) = 0.5 of the way, so x goes from 0 to 50 and alpha from 1 to
    // 0.75. Visibility cannot be blended and holds the earlier key's value until frame 5. The keys
    // also replace the pose set by placed.
    p.keys = {{1, start}, {5, end}};
    def.placements = {p};
    auto clip = clipWith(std::move(def));
    clip->gotoAndStop(3);
    auto ball = clip->getChildByName("ball");
    ASSERT_TRUE(ball);
    EXPECT_DOUBLE_EQ(ball->x(), 50);
    EXPECT_DOUBLE_EQ(ball->alpha(), 0.75);
    EXPECT_TRUE(ball->visible());
    clip->gotoAndStop(5);
    EXPECT_EQ(clip->getChildByName("ball"), ball);
    EXPECT_DOUBLE_EQ(ball->x(), 100);
    EXPECT_FALSE(ball->visible());
}

// Stepping stops the clip and stays within its ends, unlike playing, which wraps from the last
// frame to the first.
TEST(MovieClipTest, NextAndPrevFrameStopAtTheEnds) {
    Timeline::Definition def;
    def.totalFrames = 2;
    auto clip = clipWith(std::move(def));
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->prevFrame();
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(DisplayPathTest, FindsNestedInstancesByDottedNames) {
    auto root = std::make_shared<Sprite>();
    auto btns = std::make_shared<Sprite>();
    btns->setName("btns");
    auto shop = std::make_shared<Sprite>();
    shop->setName("btn_shop");
    btns->addChild(shop);
    root->addChild(btns);
    // A Shape holds no children, so a path that goes on below it must find nothing.
    auto leaf = std::make_shared<Shape>();
    leaf->setName("leaf");
    shop->addChild(leaf);

    EXPECT_EQ(findByPath(*root, "btns.btn_shop"), shop);
    EXPECT_EQ(findByPath(*root, "btns.btn_shop.leaf"), leaf);
    // An empty piece matches nothing, wherever it stands, and the empty path does not mean the
    // root.
    for (const char* missing :
         {"", "btns.", ".btns", "btns..btn_shop", "btns.nope", "btns.btn_shop.leaf.more"})
        EXPECT_FALSE(findByPath(*root, missing)) << missing;
}

} // namespace
} // namespace rt
