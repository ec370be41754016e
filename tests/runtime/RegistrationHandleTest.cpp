#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FrameLoop.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Sprite.h"
#include "runtime/gpu/GpuSprite.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RegistrationHandleTest : public rt::testing::RuntimeFixture {};

// A listener handle removes exactly its registration, once, whatever ends it: leaving scope,
// reset, being overwritten by another registration; a moved-from handle removes nothing.
TEST_F(RegistrationHandleTest, ListenerHandleRemovesItsListenerOnceWhateverEndsIt) {
    rt::EventDispatcher d;
    int calls = 0;
    auto count = [&](rt::Event&) { ++calls; };
    const auto before = rt::EventDispatcher::liveRegistrations();
    {
        auto h = d.subscribe("x", count);
        EXPECT_TRUE(h.active());
        EXPECT_EQ(rt::EventDispatcher::liveRegistrations(), before + 1);
        d.dispatchEvent(rt::Event("x"));
    }
    d.dispatchEvent(rt::Event("x"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rt::EventDispatcher::liveRegistrations(), before);

    auto first = d.subscribe("x", count);
    auto other = d.subscribe("y", count);
    first = std::move(other); // the "x" registration goes, "y" is now held by `first`
    EXPECT_FALSE(other.active());
    EXPECT_EQ(d.listenerCount("x"), 0u);
    EXPECT_EQ(d.listenerCount("y"), 1u);
    rt::ListenerHandle moved = std::move(first);
    first.reset(); // empty: must not remove what `moved` holds
    EXPECT_EQ(d.listenerCount("y"), 1u);
    moved.reset();
    moved.reset();
    EXPECT_EQ(d.listenerCount("y"), 0u);
}

// The dispatcher may die first (a window torn down before its opener); the handle then neither
// crashes nor reaches a later dispatcher that happens to reuse the address.
TEST_F(RegistrationHandleTest, ListenerHandleOutlivingItsDispatcherIsHarmless) {
    std::optional<rt::ListenerHandle> h;
    {
        auto d = std::make_shared<rt::Sprite>();
        h = d->subscribe("x", [](rt::Event&) {});
    }
    EXPECT_FALSE(h->active());
    h.reset();
    SUCCEED();
}

// A handle may be dropped by its own listener during the dispatch.
TEST_F(RegistrationHandleTest, ListenerMayDropItsOwnHandleWhileRunning) {
    rt::EventDispatcher d;
    int calls = 0;
    rt::ListenerHandle h;
    h = d.subscribe("x", [&](rt::Event&) {
        ++calls;
        h.reset();
    });
    d.dispatchEvent(rt::Event("x"));
    d.dispatchEvent(rt::Event("x"));
    EXPECT_EQ(calls, 1);
}

// A member-function handle on an object that holds it: the object's death ends the listening.
TEST_F(RegistrationHandleTest, MemberHandleHeldByItsObjectEndsWithIt) {
    struct View {
        int heard = 0;
        void onChange(rt::Event&) { ++heard; }
        rt::ListenerHandle change;
    };
    rt::EventDispatcher model;
    {
        View view;
        view.change = model.subscribe("CHANGE", &view, &View::onChange);
        model.dispatchEvent(rt::Event("CHANGE"));
        EXPECT_EQ(view.heard, 1);
    }
    EXPECT_EQ(model.listenerCount("CHANGE"), 0u);
}

TEST_F(RegistrationHandleTest, ScheduledCallIsCancelledWhenItsHandleGoes) {
    auto& scheduler = runtime().scheduler();
    std::vector<int> ran;
    const auto pendingBefore = scheduler.pendingCount();
    auto kept = scheduler.schedule(10ms, [&] { ran.push_back(1); });
    {
        auto dropped = scheduler.schedule(10ms, [&] { ran.push_back(2); });
        EXPECT_TRUE(dropped.pending());
    }
    auto replaced = scheduler.scheduleAt(runtime().clock().runTime() + 5ms, [&] { ran.push_back(3); });
    replaced = scheduler.schedule(20ms, [&] { ran.push_back(4); });
    EXPECT_EQ(scheduler.pendingCount(), pendingBefore + 2);
    advance(30ms);
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    EXPECT_FALSE(kept.pending());
    kept.cancel(); // after the call ran: nothing to do
    EXPECT_EQ(scheduler.pendingCount(), pendingBefore);
}

TEST_F(RegistrationHandleTest, ScheduledCallOutlivingItsSchedulerIsHarmless) {
    rt::ScheduledCall call;
    {
        rt::VirtualClock clock;
        rt::Scheduler scheduler(clock);
        call = scheduler.schedule(10ms, [] {});
        EXPECT_TRUE(call.pending());
    }
    EXPECT_FALSE(call.pending());
    call.cancel();
}

TEST_F(RegistrationHandleTest, FrameHookHandleRemovesItsHook) {
    auto& loop = runtime().frameLoop();
    const auto hooksBefore = loop.hookCount();
    int frames = 0;
    {
        auto hook = loop.hook(rt::FramePhase::AfterFrame, [&] { ++frames; });
        EXPECT_EQ(loop.hookCount(), hooksBefore + 1);
        loop.advanceFrames(2);
    }
    loop.advanceFrames(2);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(loop.hookCount(), hooksBefore);
}

// The counting queries see objects come and go, so a test can tell that a run left none.
TEST_F(RegistrationHandleTest, LiveCountsFollowObjectsAndTheirListeners) {
    const auto shown = rt::DisplayObject::liveCount();
    const auto gpu = rt::gpu::GpuDisplayObject::liveCount();
    const auto listeners = rt::EventDispatcher::liveRegistrations();
    {
        auto sprite = std::make_shared<rt::Sprite>();
        auto field = std::make_shared<rt::gpu::GpuSprite>();
        sprite->addEventListener("a", [](rt::Event&) {});
        sprite->addEventListener("b", [](rt::Event&) {});
        field->addEventListener("a", [](rt::Event&) {});
        EXPECT_EQ(rt::DisplayObject::liveCount(), shown + 1);
        EXPECT_EQ(rt::gpu::GpuDisplayObject::liveCount(), gpu + 1);
        EXPECT_EQ(rt::EventDispatcher::liveRegistrations(), listeners + 3);
        sprite->removeAllEventListeners("a");
        EXPECT_EQ(rt::EventDispatcher::liveRegistrations(), listeners + 2);
    }
    EXPECT_EQ(rt::DisplayObject::liveCount(), shown);
    EXPECT_EQ(rt::gpu::GpuDisplayObject::liveCount(), gpu);
    EXPECT_EQ(rt::EventDispatcher::liveRegistrations(), listeners);
}

} // namespace
