/*
 * Opens the SDL front end and checks its window size, its drawing and its shutdown. The front end
 * joins input, the runtime's frame loop and the renderer; each step() handles events and draws if
 * the logic has moved on. Tests call step() with a zero duration and move virtual time themselves,
 * so the number of frames drawn is predictable.
 */
#include "runtime/window/SdlFrontEnd.h"

#include "runtime/FontLibrary.h"
#include "runtime/FrameLoop.h"
#include "runtime/InputRouter.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/render/Renderer.h"
#include "tests/runtime/RuntimeFixture.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// Runs the front end on SDL's dummy video driver: a real window and renderer, no display.
class SdlFrontEndTest : public rt::testing::RuntimeFixture {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this must come before open(). The final
        // 1 replaces a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Starts at one pixel so that any larger size found later must have come from the window.
        stage = std::make_shared<rt::Stage>(1, 1);
        input = std::make_unique<rt::InputRouter>(stage);
        renderer = std::make_unique<rt::render::Renderer>(rt::FontLibrary::instance());
        front = std::make_unique<rt::window::SdlFrontEnd>(*input, runtime().frameLoop(), *renderer,
                                                          rt::window::SdlFrontEnd::Options{"test", 640, 960});
        // Skipping in SetUp also skips the test body, so no test runs with a front end that failed
        // to open.
        if (!front->open())
            GTEST_SKIP() << "no SDL video driver";
    }

    std::shared_ptr<rt::Stage> stage;
    std::unique_ptr<rt::InputRouter> input;
    std::unique_ptr<rt::render::Renderer> renderer;
    // Declared last and so destroyed first, while the input router and renderer it was given still
    // exist.
    std::unique_ptr<rt::window::SdlFrontEnd> front;
};

TEST_F(SdlFrontEndTest, OpensInPortraitAndSizesTheStageToTheWindow) {
    EXPECT_GT(stage->stageHeight(), stage->stageWidth());
    // Only the shape is compared, 640 / 960 = 0.667, because the window need not have exactly the
    // size asked for. The tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(double(stage->stageWidth()) / stage->stageHeight(), 640.0 / 960.0, 0.01);
    EXPECT_EQ(front->frame().width(), stage->stageWidth());
}

TEST_F(SdlFrontEndTest, DrawsWhenTheLogicMovesOnAndNotInBetween) {
    auto square = std::make_shared<rt::Shape>();
    square->graphics().beginFill(0x00FF00);
    square->graphics().drawRect(0, 0, 10, 10);
    stage->addChild(square);
    ASSERT_TRUE(front->step(std::chrono::milliseconds{0})); // first picture
    const auto drawn = front->framesDrawn();
    EXPECT_EQ(front->frame().argb(5, 5), 0xFF00FF00u);
    ASSERT_TRUE(front->step(std::chrono::milliseconds{0}));
    EXPECT_EQ(front->framesDrawn(), drawn);  // virtual time stood still: nothing new to draw
    advance(std::chrono::milliseconds{100}); // a few logic frames
    ASSERT_TRUE(front->step(std::chrono::milliseconds{0}));
    // Several logic frames passed in those 100 ms, yet one step draws a single picture of the
    // latest state.
    EXPECT_EQ(front->framesDrawn(), drawn + 1);
}

TEST_F(SdlFrontEndTest, ClosingRunsTheQuitHandlerOnceAndEndsTheRun) {
    int quits = 0;
    front->setQuitHandler([&] { ++quits; });
    // The request is made before run(), which would otherwise loop with nothing to end it.
    front->requestQuit();
    front->run(); // returns once the quit event is seen
    EXPECT_EQ(quits, 1);
    // After quitting, step() keeps returning false and must not call the handler a second time.
    EXPECT_FALSE(front->step(std::chrono::milliseconds{0}));
    EXPECT_EQ(quits, 1);
}

} // namespace
