/*
 * Drives a GPU layer through the test runtime's clock and frame loop and through direct pointer
 * calls, without drawing anything. A layer has to be started and the loop run once before it has a
 * root; from then on frames go to the objects on its GPU stage, and presses are mapped from stage
 * pixels to layer units and sent to the object hit. The tests follow that path through stops,
 * restarts and removals in the middle of a frame. The last one lets a layer outlive the runtime it
 * was started in.
 */
#include "runtime/gpu/GpuLayer.h"

#include "runtime/Event.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/TouchEvent.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::gpu::ClipSymbol;
using rt::gpu::GpuClip;
using rt::gpu::GpuLayer;
using rt::gpu::GpuQuad;
using rt::gpu::GpuSprite;
using rt::gpu::TouchEvent;
using rt::gpu::TouchPhase;

/// A GPU layer of 640 x 960 units drawn at twice that size on a 1280 x 1920 stage.
class GpuLayerTest : public rt::testing::RuntimeFixture {
protected:
    // The factory counts its calls through the captured fixture, so a test can tell when a root
    // was made and whether a second one was.
    GpuLayerTest()
        : stage(std::make_shared<rt::Stage>(1280, 1920)), layer(std::make_shared<GpuLayer>(
                                                              stage,
                                                              [this] {
                                                                  ++rootsMade;
                                                                  return std::make_shared<GpuSprite>();
                                                              },
                                                              rt::Rectangle{0, 0, 1280, 1920})) {
        // Sets the scale used in the touch tests: 1280 / 640 = 1920 / 960 = 2 pixels per unit.
        layer->setStageSize(640, 960);
    }

    /// Starts the layer and runs the loop until the root is there.
    std::shared_ptr<GpuSprite> started() {
        // Starting alone makes no root; the short advance gives the loop the turn on which it is
        // built.
        layer->start();
        advance(1ms);
        return layer->root();
    }

    // Must stay above the layer: members are initialised in the order of declaration, and the
    // layer's initialiser reads this pointer.
    std::shared_ptr<rt::Stage> stage;
    int rootsMade = 0;
    std::shared_ptr<GpuLayer> layer;
};

TEST_F(GpuLayerTest, TheRootComesOnALaterTurnThenRootCreated) {
    std::vector<std::string> seen;
    // Records what holds during the dispatch, so a root that was assigned or put on the stage only
    // after the event would show up as "no root".
    layer->addEventListener(GpuLayer::ROOT_CREATED, [&](rt::Event&) {
        seen.push_back(layer->root() && layer->root()->stage() == layer->gpuStage().get() ? "root on stage"
                                                                                          : "no root");
    });
    layer->start();
    EXPECT_EQ(layer->root(), nullptr);
    EXPECT_EQ(rootsMade, 0);
    advance(1ms);
    EXPECT_EQ(seen, std::vector<std::string>{"root on stage"});
    // Restarting with a root in place keeps it: the factory is not called again and ROOT_CREATED
    // is not repeated.
    layer->stop();
    layer->start();
    advance(100ms);
    EXPECT_EQ(rootsMade, 1);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(layer->isStarted());
}

TEST_F(GpuLayerTest, NoFramesAndNoAnimationWhileStopped) {
    auto root = started();
    int frames = 0;
    root->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++frames; });
    auto clip = std::make_shared<GpuClip>(
        std::make_shared<const ClipSymbol>("spin", 10, std::vector<ClipSymbol::Sequence>{},
                                           std::vector<int>{}, std::vector<ClipSymbol::Placement>{}));
    root->addChild(clip);

    advance(1000ms); // 45 frames at 45 per second
    EXPECT_EQ(frames, 45);
    // Read from the clip instead of written as a number, because the test is about the frame
    // standing still, not about where 45 steps lead.
    const int frameBefore = clip->currentFrame();

    layer->stop();
    advance(1000ms);
    EXPECT_EQ(frames, 45);
    EXPECT_EQ(clip->currentFrame(), frameBefore);

    layer->start();
    // Asks for one frame directly, so the expected count does not depend on how milliseconds round
    // to frames.
    runtime().frameLoop().advanceFrames(1);
    EXPECT_EQ(frames, 46);
    // The remainder covers the wrap: 6 leads to 7, and 10 leads to 10 % 10 + 1 = 1.
    EXPECT_EQ(clip->currentFrame(), frameBefore % 10 + 1);
}

TEST_F(GpuLayerTest, FramesReachOnlyObjectsOnTheGpuStage) {
    auto root = started();
    auto onStage = std::make_shared<GpuQuad>(1, 1);
    auto offStage = std::make_shared<GpuQuad>(1, 1);
    root->addChild(onStage);
    int on = 0, off = 0;
    onStage->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++on; });
    offStage->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++off; });
    // A listener that takes another object off the stage first keeps it from its frame.
    auto early = std::make_shared<GpuSprite>();
    // Index 0 puts it ahead of the quad, so its listener runs first in each frame.
    root->addChildAt(early, 0);
    early->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) {
        // The quad counts frames 1 and 2. In frame 3 this listener finds 2 and removes it before
        // its turn, so the count stays at 2 although the frame had already begun. In frames 4 and
        // 5 the condition still holds, and removing an object that is no longer a child does
        // nothing.
        if (on == 2)
            root->removeChild(onStage.get());
    });
    runtime().frameLoop().advanceFrames(5);
    EXPECT_EQ(on, 2);
    EXPECT_EQ(off, 0);
}

TEST_F(GpuLayerTest, TouchesMapThroughTheViewPortAndStayWithTheirTarget) {
    auto root = started();
    auto door = std::make_shared<GpuQuad>(100, 100);
    door->setX(200);
    door->setY(300);
    root->addChild(door);

    // One entry for each listener call. The door stores the point in its own coordinates and the
    // root stores the global one, so a single press checks both mappings.
    struct Seen {
        TouchPhase phase;
        rt::Point local;
        bool atRoot;
    };
    std::vector<Seen> seen;
    door->addEventListener(TouchEvent::TOUCH, [&](rt::Event& e) {
        const auto& event = static_cast<TouchEvent&>(e);
        const auto touch = event.getTouch(door.get());
        // A failed ASSERT leaves only this lambda, not the test; the size check further down then
        // stops the test, as the entry is missing.
        ASSERT_TRUE(touch);
        seen.push_back({touch->phase(), touch->getLocation(door.get()), false});
    });
    root->addEventListener(TouchEvent::TOUCH, [&](rt::Event& e) {
        const auto touch = static_cast<TouchEvent&>(e).getTouch(root.get());
        ASSERT_TRUE(touch);
        seen.push_back({touch->phase(), {touch->globalX(), touch->globalY()}, true});
    });

    // (500, 700) stage pixels are (250, 350) units, (50, 50) inside the door.
    EXPECT_TRUE(layer->pointerDown(500, 700));
    layer->pointerMove(500, 700); // no movement, no report
    // (1000, 1000) pixels are (500, 500) units, and less the door's (200, 300) that is (300, 200),
    // already outside its 100 x 100 box.
    layer->pointerMove(1000, 1000);
    // (1200, 1800) pixels are (600, 900) units, so (400, 600) from the door's corner.
    layer->pointerUp(1200, 1800); // off the door: still its touch
    layer->pointerMove(10, 10);   // after the end: nothing

    // Three phases heard by two listeners make six entries, the door's at even places and the
    // root's at odd ones. This has to be an ASSERT because the lines below index up to 4.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].local, (rt::Point{50, 50}));
    EXPECT_TRUE(seen[1].atRoot); // bubbled
    EXPECT_EQ(seen[1].local, (rt::Point{250, 350}));
    EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[2].local, (rt::Point{300, 200}));
    EXPECT_EQ(seen[4].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[4].local, (rt::Point{400, 600}));
    EXPECT_FALSE(layer->hasTouch());
}

TEST_F(GpuLayerTest, ACoverTakesTouchesThatStillBubbleToTheRoot) {
    auto root = started();
    auto pet = std::make_shared<GpuQuad>(640, 960);
    root->addChild(pet);
    // Added after the pet and equally large, so it lies in front over the whole stage. Alpha 0
    // hides it from the eye but not from touches.
    auto cover = std::make_shared<GpuQuad>(640, 960, 0x000000);
    cover->setAlpha(0);
    root->addChild(cover);
    int petTouches = 0, rootTouches = 0;
    pet->addEventListener(TouchEvent::TOUCH, [&](rt::Event&) { ++petTouches; });
    root->addEventListener(TouchEvent::TOUCH, [&](rt::Event&) { ++rootTouches; });
    layer->pointerDown(100, 100);
    layer->pointerUp(100, 100);
    EXPECT_EQ(petTouches, 0);
    // One for the press and one for the release, both bubbling up from the cover.
    EXPECT_EQ(rootTouches, 2);
}

TEST_F(GpuLayerTest, PressesOutsideTheViewPortBeforeTheRootOrWhileStoppedAreRefused) {
    EXPECT_FALSE(layer->pointerDown(10, 10)); // no root yet
    started();
    // At 640 x 960 pixels the view port matches the stage size, so pixels and units are the same
    // and x 700 lies outside.
    layer->setViewPort({0, 0, 640, 960});
    EXPECT_FALSE(layer->pointerDown(700, 10));
    EXPECT_EQ(layer->toStageUnits({320, 480}), (rt::Point{320, 480}));
    layer->stop();
    EXPECT_FALSE(layer->pointerDown(10, 10));
    // The root is still there after the stop, so presses are taken again at once, without a turn
    // of the loop.
    layer->start();
    EXPECT_TRUE(layer->pointerDown(10, 10));
}

TEST_F(GpuLayerTest, LayersListsTheLivingOnesOldestFirst) {
    auto second = std::make_shared<GpuLayer>(stage, nullptr, rt::Rectangle{0, 0, 10, 10});
    auto layers = GpuLayer::layers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0], layer);
    EXPECT_EQ(layers[1], second);
    // Lets go of whatever the list holds, so that the reset below drops the last reference to the
    // second layer.
    layers.clear();
    second.reset();
    EXPECT_EQ(GpuLayer::layers().size(), 1u);
    // A factory that makes nothing still gives the layer a root.
    auto empty = std::make_shared<GpuLayer>(stage, nullptr, rt::Rectangle{0, 0, 10, 10});
    empty->start();
    advance(1ms);
    EXPECT_NE(empty->root(), nullptr);
}

TEST(GpuLayerLifetimeTest, ALayerOutlivingItsRuntimeDiesQuietly) {
    std::shared_ptr<GpuLayer> survivor;
    {
        rt::testing::TestRuntime test;
        survivor = std::make_shared<GpuLayer>(std::make_shared<rt::Stage>(10, 10), nullptr,
                                              rt::Rectangle{0, 0, 10, 10});
        survivor->start(); // the root's call is still pending when the runtime goes
    }
    // The layer is destroyed here with its runtime already gone and its root never made. The test
    // passes if this neither crashes nor throws.
    survivor.reset();
    SUCCEED();
}

} // namespace
