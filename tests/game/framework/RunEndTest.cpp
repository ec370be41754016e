#include "game/AD2xManager.h"
#include "game/ClearStage.h"
#include "game/FXGem.h"
#include "game/FXGold.h"
#include "game/TutoriHand.h"
#include "game/framework/Framework.h"
#include "game/framework/PlayState.h"
#include "game/gpu/BallGpu.h"
#include "game/gpu/CustomCanGpu.h"
#include "game/gpu/GpuMain.h"
#include "game/popup/Popup.h"
#include "game/ui/BackManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FrameLoop.h"
#include "runtime/Scheduler.h"
#include "runtime/TweenEngine.h"
#include "runtime/gpu/GpuDisplayObject.h"
#include "tests/game/framework/PlayFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>

namespace game::testing {
namespace {

using namespace std::chrono_literals;

/// What the runtime holds that a run may have put there, counted by the runtime itself.
struct Held {
    std::size_t listeners = 0;
    std::size_t displayObjects = 0;
    std::size_t gpuObjects = 0;
    std::size_t pendingCalls = 0;
    std::size_t tweens = 0;
    std::size_t frameHooks = 0;
    bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << "{listeners " << h.listeners << ", display objects " << h.displayObjects << ", gpu objects "
               << h.gpuObjects << ", pending calls " << h.pendingCalls << ", tweens " << h.tweens
               << ", frame hooks " << h.frameHooks << "}";
}

class RunEndTest : public PlayFixture {
protected:
    Held held() {
        auto& rt = runtime();
        return {rt::EventDispatcher::liveRegistrations(),
                rt::DisplayObject::liveCount(),
                rt::gpu::GpuDisplayObject::liveCount(),
                rt.scheduler().pendingCount(),
                rt.tweens().playingCount(),
                rt.frameLoop().hookCount()};
    }

    /// A busy first run: a ball game with its score panel and hints, a boost, an open window,
    /// the counter counting up, fever and falling lemons on their timers.
    void playBusily() {
        startGame(ClearStage::SECOND_ENDING,
                  {{UpgradeManager::TYPE_BALL1, 3},
                   {UpgradeManager::TYPE_SEC1, 3},
                   {UpgradeManager::TYPE_QUALITY1, 2}},
                  5'000);
        logic().switchState(PlayState::MINIGAME);
        ASSERT_TRUE(framesUntil([&] { return !CustomCanGpu::current().enable; }))
            << "the ball game switches the can clips off";
        frames(30);
        AD2xManager::addTime(10min);
        GoldManager::getInstance()->addGold(1'000);
        // Floating amounts go back to their pools when they have risen.
        FXGold::create(320, 480)->setValue(5);
        FXGem::create(320, 480)->setValue(1);
        BackManager::back();
        advance(3s);
        ASSERT_GT(Popup::getLength(), 0u);
    }
};

// The run owns everything it makes: ending it leaves the runtime as a run that never started
// would, and the next run in the same process starts from nothing of the first.
TEST_F(RunEndTest, ASecondRunInTheSameProcessFindsNothingOfTheFirst) {
    endRun();
    const Held untouched = held();
    EXPECT_EQ(untouched.pendingCalls, 0u);
    EXPECT_EQ(untouched.tweens, 0u);

    startRun();
    playBusily();
    endRun();
    EXPECT_EQ(held(), untouched);

    startRun();
    toTitle();
    auto& run = Framework::current();
    EXPECT_EQ(Popup::getLength(), 0u);
    EXPECT_TRUE(CustomCanGpu::current().enable);
    EXPECT_EQ(BallGpu::current().gravity, 0);
    EXPECT_FALSE(run.has<TutoriHand>()) << "the tutorial hands are made by the run that asks for them";
    ASSERT_TRUE(GpuMain::getInst());
    EXPECT_EQ(GpuMain::getInst()->lockCount(), 0);
    EXPECT_EQ(run.logic->state(), PlayState::GROW);
}

} // namespace
} // namespace game::testing
