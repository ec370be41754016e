/*
 * Checks the one-shot listener helper on GPU sprites. Arming returns a function that cancels;
 * otherwise the first dispatch of the event runs the callback and uses the listener up. A target
 * that has a parent when it is armed is also guarded, so leaving that parent disarms it. The
 * listener does not own its target, so arming one does not extend the target's life.
 */
#include "game/event/EventManagerGpu.h"

#include "tests/game/gpu/GpuFieldFixture.h"

namespace {

using game::EventManagerGpu;
using rt::gpu::GpuSprite;

using EventManagerGpuTest = game::testing::GpuFieldFixture;

TEST_F(EventManagerGpuTest, FiresOnceInOrderAndCanBeCancelled) {
    auto target = std::make_shared<GpuSprite>();
    std::vector<std::string> heard;
    EventManagerGpu::instantEvent(target, "open", [&](rt::Event&) { heard.push_back("first"); });
    EventManagerGpu::instantEvent(target, "open", [&](rt::Event&) { heard.push_back("second"); });
    auto cancel =
        EventManagerGpu::instantEvent(target, "open", [&](rt::Event&) { heard.push_back("cancelled"); });
    cancel();
    // Cancelling twice must do no harm, and the two other listeners stay armed.
    cancel();
    target->dispatchEvent(rt::Event("open"));
    target->dispatchEvent(rt::Event("open"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(target->hasEventListener("open"));
    // A null target still gives back a function that can be called, as the trailing parentheses do
    // here.
    EventManagerGpu::instantEvent(nullptr, "open", [&](rt::Event&) {})();
}

TEST_F(EventManagerGpuTest, ACallbackMayArmTheNextOne) {
    auto target = std::make_shared<GpuSprite>();
    int calls = 0;
    // The function captures itself by reference, so it has to outlive the dispatches below.
    std::function<void(rt::Event&)> again = [&](rt::Event& e) {
        ++calls;
        if (calls < 3)
            EventManagerGpu::instantEvent(target, "tick", again);
        (void)e;
    };
    EventManagerGpu::instantEvent(target, "tick", again);
    // Calls 1 and 2 arm the next one and call 3 does not, so two of the five dispatches find no
    // listener.
    for (int i = 0; i < 5; ++i)
        target->dispatchEvent(rt::Event("tick"));
    EXPECT_EQ(calls, 3);
}

TEST_F(EventManagerGpuTest, AnObjectOnTheFieldThatLeavesNeverCallsBack) {
    auto guarded = std::make_shared<GpuSprite>();
    root->addChild(guarded);
    auto loose = std::make_shared<GpuSprite>();
    int guardedCalls = 0;
    int looseCalls = 0;
    EventManagerGpu::instantEvent(guarded, "open", [&](rt::Event&) { ++guardedCalls; });
    EventManagerGpu::instantEvent(loose, "open", [&](rt::Event&) { ++looseCalls; });
    root->removeChild(guarded.get());
    // Coming back to the field does not arm the listener again.
    root->addChild(guarded);
    root->addChild(loose);
    root->removeChild(loose.get());
    guarded->dispatchEvent(rt::Event("open"));
    loose->dispatchEvent(rt::Event("open"));
    EXPECT_EQ(guardedCalls, 0);
    EXPECT_EQ(looseCalls, 1) << "no parent at the call: no guard";
}

TEST_F(EventManagerGpuTest, AnArmedListenerDoesNotKeepItsTargetAlive) {
    auto target = std::make_shared<GpuSprite>();
    std::weak_ptr<GpuSprite> weak = target;
    auto cancel = EventManagerGpu::instantEvent(target, "open", [](rt::Event&) {});
    target.reset();
    EXPECT_TRUE(weak.expired());
    cancel();
}

} // namespace
