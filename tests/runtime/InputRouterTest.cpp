/*
 * Checks which receiver gets a pointer's press, moves and release: the classic display list or the
 * GPU layer beneath it. The display list is asked first, and a press it does not take becomes a
 * touch on the layer. That decision holds until the release, wherever the pointer goes. The first
 * pointer down also drives the stage, while a further one can only reach the layer, and one
 * pointer at a time holds the touch. Both sides write into one log, so tests see their relative
 * order as well.
 */
#include "runtime/InputRouter.h"

#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/TouchEvent.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::gpu::GpuLayer;
using rt::gpu::GpuQuad;
using rt::gpu::GpuSprite;
using rt::gpu::TouchEvent;

/// A 200 x 200 stage with a classic button at (0, 0)-(50, 50) over a GPU layer of 100 x 100
/// units drawn on the whole stage, with a touch pad covering it.
class InputRouterTest : public rt::testing::RuntimeFixture {
protected:
    InputRouterTest() : stage(std::make_shared<rt::Stage>(200, 200)), router(stage) {
        button = std::make_shared<rt::Sprite>();
        button->graphics().beginFill(0xFF0000);
        button->graphics().drawRect(0, 0, 50, 50);
        stage->addChild(button);
        button->addEventListener(rt::MouseEvent::MOUSE_DOWN,
                                 [this](rt::Event&) { log.push_back("button down"); });
        stage->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { log.push_back("stage up"); });

        layer = std::make_shared<GpuLayer>(
            stage, [] { return std::make_shared<GpuSprite>(); }, rt::Rectangle{0, 0, 200, 200});
        // The layer's 100 units cover 200 stage pixels, so layer coordinates are half the stage
        // ones: a press at (100, 100) is logged as 50,50.
        layer->setStageSize(100, 100);
        layer->start();
        advance(1ms);
        pad = std::make_shared<GpuQuad>(100, 100);
        layer->root()->addChild(pad);
        pad->addEventListener(TouchEvent::TOUCH, [this](rt::Event& e) {
            const auto touch = static_cast<TouchEvent&>(e).getTouch(pad.get());
            // Coordinates are logged in layer units and cut to integers, which keeps the expected
            // strings exact.
            log.push_back(std::string("pad ") + rt::gpu::touchPhaseName(touch->phase()) + " " +
                          std::to_string(int(touch->globalX())) + "," +
                          std::to_string(int(touch->globalY())));
        });
    }

    // Has to stay declared before `router`: members are initialised in order of declaration, and
    // the router is built from the stage.
    std::shared_ptr<rt::Stage> stage;
    rt::InputRouter router;
    std::shared_ptr<rt::Sprite> button;
    std::shared_ptr<GpuLayer> layer;
    std::shared_ptr<GpuQuad> pad;
    std::vector<std::string> log;
};

TEST_F(InputRouterTest, APressTheDisplayListTakesNeverReachesTheGpuLayer) {
    EXPECT_TRUE(router.pointerDown(10, 10));
    router.pointerMove(150, 150);
    router.pointerUp(150, 150);
    // The pad also covers (10, 10) and (150, 150) but logs nothing, because the press belongs to
    // the button until its release.
    EXPECT_EQ(log, (std::vector<std::string>{"button down", "stage up"}));
}

TEST_F(InputRouterTest, APressOnNothingBecomesATouchThatFollowsThePointerToTheEnd) {
    EXPECT_TRUE(router.pointerDown(100, 100));
    router.pointerMove(20, 20); // over the button now: the touch stays on the pad
    router.pointerUp(20, 20);
    router.pointerMove(120, 120); // no touch any more
    // On release the stage is told before the touch ends. The last move adds nothing, since a
    // touch without contact is not reported.
    EXPECT_EQ(
        log, (std::vector<std::string>{"pad began 50,50", "pad moved 10,10", "stage up", "pad ended 10,10"}));
}

TEST_F(InputRouterTest, WhereNoLayerTakesAPressNothingDoes) {
    layer->stop();
    EXPECT_FALSE(router.pointerDown(100, 100));
    router.pointerUp(100, 100);
    // The press returns false because nobody took it, yet the stage still hears the release.
    EXPECT_EQ(log, std::vector<std::string>{"stage up"});
}

TEST_F(InputRouterTest, ANewPressEndsATouchWhoseUpNeverCame) {
    router.pointerDown(100, 100);
    // A second press by the same pointer means a release was lost. The old touch is ended at the
    // new position, 30,30, before a new one begins there, so the pad sees a matched end.
    router.pointerDown(60, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"pad began 50,50", "pad ended 30,30", "pad began 30,30"}));
}

TEST_F(InputRouterTest, OtherPointersWaitWhileOneHoldsTheTouch) {
    router.pointerDown(100, 100);
    // The leading argument is the pointer's id; calls without it stand for one default pointer.
    // The press is refused because that pointer holds the touch.
    EXPECT_FALSE(router.pointerDown(7, 60, 60)); // a second finger
    router.pointerMove(7, 40, 40);
    router.pointerUp(7, 40, 40);
    router.pointerUp(100, 100);
    EXPECT_TRUE(router.pointerDown(7, 60, 60)); // now the first pointer down
    router.pointerUp(7, 60, 60);
    // Pointer 7 leaves no trace until the first pointer is up. After that it counts as the first
    // one, so its release reaches the stage too.
    EXPECT_EQ(log, (std::vector<std::string>{"pad began 50,50", "stage up", "pad ended 50,50",
                                             "pad began 30,30", "stage up", "pad ended 30,30"}));
}

TEST_F(InputRouterTest, AFingerBesideAPressOnTheDisplayListReachesOnlyTheGpuLayer) {
    EXPECT_TRUE(router.pointerDown(7, 10, 10));
    EXPECT_TRUE(router.pointerDown(8, 100, 100));
    router.pointerMove(8, 120, 120);
    router.pointerUp(8, 120, 120);
    EXPECT_EQ(stage->pointerPosition().x, 10) << "only the first pointer moves the stage's";
    router.pointerUp(7, 10, 10);
    // Pointer 8 was not first, so its release ends the touch without a "stage up"; that entry
    // comes from pointer 7.
    EXPECT_EQ(log, (std::vector<std::string>{"button down", "pad began 50,50", "pad moved 60,60",
                                             "pad ended 60,60", "stage up"}));
}

TEST_F(InputRouterTest, TheMouseHoversOverTheStageButALiftedFingerMovesNothing) {
    router.pointerMove(7, 150, 150);
    // A move with an id that has no press is dropped, while the default pointer may move the stage
    // position without one.
    EXPECT_EQ(stage->pointerPosition().x, 0);
    router.pointerMove(150, 150);
    EXPECT_EQ(stage->pointerPosition().x, 150);
    EXPECT_TRUE(log.empty()) << "no press: no touch, no up";
}

TEST_F(InputRouterTest, AnUpWithoutItsPressReachesNeitherTheStageNorTheLayer) {
    router.pointerUp(7, 100, 100);
    router.pointerDown(8, 100, 100);
    router.pointerUp(7, 100, 100);
    // Releasing pointer 7 must not end the touch held by pointer 8, so no "ended" entry follows.
    EXPECT_EQ(log, std::vector<std::string>{"pad began 50,50"});
}

} // namespace
