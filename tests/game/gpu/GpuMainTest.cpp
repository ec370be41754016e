/*
 * Checks how the GPU root counts click locks and covers the field while any is held, and how it
 * works with a main stage. Touches go through the layer, and listeners count the ones that begin
 * on a quad or on the root. The second fixture registers a main stage and then makes another
 * layer, because the root takes up the main stage when it is made.
 */
#include "game/gpu/GpuMain.h"

#include "game/framework/MainStage.h"
#include "runtime/Event.h"
#include "runtime/Sprite.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/TouchEvent.h"
#include "tests/game/gpu/GpuFieldFixture.h"

namespace {

using game::GpuMain;
using rt::gpu::GpuQuad;
using rt::gpu::TouchEvent;
using rt::gpu::TouchPhase;

class GpuMainTest : public game::testing::GpuFieldFixture {
protected:
    /// A quad over the whole stage that counts the touches it begins.
    std::shared_ptr<GpuQuad> target() {
        auto quad = std::make_shared<GpuQuad>(640, 960);
        // The raw pointer avoids a cycle: a shared one held by the quad's own listener would keep
        // the quad alive.
        quad->addEventListener(TouchEvent::TOUCH, [this, q = quad.get()](rt::Event& e) {
            if (static_cast<TouchEvent&>(e).getTouch(q, TouchPhase::Began))
                ++targetTouches;
        });
        return quad;
    }
    int targetTouches = 0;
};

TEST_F(GpuMainTest, TheCoverStaysUntilEveryLockIsReleased) {
    root->clickLock();
    root->clickLock();
    EXPECT_TRUE(root->isCovered());
    root->clickUnlock();
    EXPECT_TRUE(root->isCovered()) << "one popup is still open";
    root->clickUnlock();
    EXPECT_FALSE(root->isCovered());
    EXPECT_EQ(root->lockCount(), 0);
}

TEST_F(GpuMainTest, AnUnmatchedUnlockDoesNotLetTheNextPopupOpenUncovered) {
    // Were the count to drop to -1 here, two locks would bring it to 1 and closing B to 0, which
    // would lift the cover with A still open.
    root->clickUnlock();
    EXPECT_EQ(root->lockCount(), 0);
    root->clickLock();   // popup A
    root->clickLock();   // popup B
    root->clickUnlock(); // B closes, A is still open
    EXPECT_TRUE(root->isCovered());
    root->clickUnlock();
    EXPECT_FALSE(root->isCovered());
}

TEST_F(GpuMainTest, TheCoverTakesTouchesFromTheFieldButTheRootStillHearsThem) {
    root->addChild(target());
    int rootTouches = 0;
    root->addEventListener(TouchEvent::TOUCH, [&](rt::Event& e) {
        // The root asks for touches on itself or its descendants, so a touch taken by the cover
        // still reaches it.
        if (static_cast<TouchEvent&>(e).getTouch(root.get(), TouchPhase::Began))
            ++rootTouches;
    });
    root->clickLock();
    tap(100, 100);
    EXPECT_EQ(targetTouches, 0);
    EXPECT_EQ(rootTouches, 1);
    root->clickUnlock();
    tap(100, 100);
    EXPECT_EQ(targetTouches, 1);
    EXPECT_EQ(rootTouches, 2);
}

TEST_F(GpuMainTest, AFieldAddedUnderAnOpenPopupGoesBeneathTheCover) {
    root->clickLock();
    root->addChild(target());
    tap(100, 100);
    EXPECT_EQ(targetTouches, 0);
    auto top = std::dynamic_pointer_cast<GpuQuad>(root->getChildAt(root->numChildren() - 1));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->alpha(), 0) << "the cover is the top child";
}

/// The root made with a main stage: its overlay and the layer's activation.
class GpuMainStageTest : public GpuMainTest {
protected:
    void SetUp() override {
        // The base set-up makes a root with no main stage; it is let go below so the second
        // layer's root can take its place.
        GpuMainTest::SetUp();
        main = std::make_shared<game::MainStage>();
        // The scales differ per axis and are set before the root is made, since the overlay copies
        // them at that point.
        main->setScaleX(1.5);
        main->setScaleY(2);
        stage->addChild(main);
        GpuMain::init(main);
        root.reset();
        // A second layer, made as frame 1 makes it, now that the main stage is known.
        main->sl = std::make_shared<rt::gpu::GpuLayer>(
            stage, [] { return std::make_shared<GpuMain>(); }, rt::Rectangle{0, 0, 640, 960});
        layer = main->sl;
        layer->start();
        advance(std::chrono::milliseconds(1));
        root = GpuMain::getInst();
    }
    void TearDown() override {
        GpuMain::init(nullptr);
        // Both main->sl and layer hold the second layer, so both are cleared, sl while main is
        // still set.
        main->sl.reset();
        root.reset();
        layer.reset();
        main.reset();
        GpuMainTest::TearDown();
    }
    std::shared_ptr<game::MainStage> main;
};

TEST_F(GpuMainStageTest, TheOverlayKeepsTheScaleOfItsMomentAboveTheMainStage) {
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->nativeStage);
    EXPECT_EQ(root->nativeStage->parent(), stage.get());
    EXPECT_GT(stage->getChildIndex(root->nativeStage.get()), stage->getChildIndex(main.get()));
    main->setScaleX(3);
    EXPECT_DOUBLE_EQ(root->nativeStage->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(root->nativeStage->scaleY(), 2);
}

TEST_F(GpuMainStageTest, TheLayerStopsInTheBackgroundAndResumesOnReturn) {
    // The events are sent to the main stage, not to the layer, so this tests the link between the
    // two.
    main->dispatchEvent(rt::Event(rt::Event::DEACTIVATE));
    EXPECT_FALSE(layer->isStarted());
    main->dispatchEvent(rt::Event(rt::Event::ACTIVATE));
    EXPECT_TRUE(layer->isStarted());
}

} // namespace
