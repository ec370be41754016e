/*
 * Checks the order in which listeners run and what may change while they do. Dispatch goes from
 * the root down through capture listeners, then to the target, then back up if the event bubbles;
 * on one object, higher priority comes first. Tests record calls in a list or counter and compare
 * it afterwards. The later tests cover listeners bound to an object's method and the lifetime of
 * both the listening object and the dispatcher.
 */
#include "runtime/EventDispatcher.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rt::Event;
using rt::EventDispatcher;

/// A three-level chain standing in for a display tree.
class Node final : public EventDispatcher {
public:
    explicit Node(Node* parent = nullptr) : parent_(parent) {}

protected:
    EventDispatcher* eventParent() const override { return parent_; }

private:
    // Not owned: a parent has to outlive its children. Declaring root, then mid, then leaf ensures
    // this, since locals are destroyed in reverse order.
    Node* parent_;
};

TEST(EventDispatcherTest, PriorityThenRegistrationOrder) {
    EventDispatcher d;
    std::vector<int> order;
    d.addEventListener("t", [&](Event&) { order.push_back(1); });
    d.addEventListener("t", [&](Event&) { order.push_back(2); }, {.priority = 5});
    d.addEventListener("t", [&](Event&) { order.push_back(3); });
    d.dispatchEvent(Event("t"));
    // The second listener has priority 5 and goes first; the other two are equal and keep their
    // order of registration.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(EventDispatcherTest, SnapshotIgnoresListenersAddedDuringDispatchAndSkipsRemovedOnes) {
    EventDispatcher d;
    int added = 0, second = 0;
    // Declared ahead and captured by reference, because the first listener needs an id that is
    // assigned only after it is registered.
    rt::ListenerId secondId = 0;
    d.addEventListener("t", [&](Event&) {
        d.addEventListener("t", [&](Event&) { ++added; });
        d.removeEventListener(secondId);
    });
    secondId = d.addEventListener("t", [&](Event&) { ++second; });
    d.dispatchEvent(Event("t"));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(second, 0);
    d.dispatchEvent(Event("t"));
    // The second dispatch runs the listener added by the first and adds another, which has to wait
    // in turn, so the count is 1 and not 2.
    EXPECT_EQ(added, 1);
}

TEST(EventDispatcherTest, CaptureTargetBubbleOrderAndStops) {
    Node root, mid(&root), leaf(&mid);
    std::vector<std::string> log;
    root.addEventListener("t", [&](Event&) { log.push_back("root-capture"); }, {.useCapture = true});
    mid.addEventListener("t", [&](Event&) { log.push_back("mid-capture"); }, {.useCapture = true});
    leaf.addEventListener("t", [&](Event&) { log.push_back("leaf-capture"); }, {.useCapture = true});
    leaf.addEventListener("t", [&](Event& e) {
        log.push_back("leaf");
        EXPECT_EQ(e.eventPhase(), rt::EventPhase::AtTarget);
    });
    mid.addEventListener("t", [&](Event& e) {
        log.push_back("mid");
        EXPECT_EQ(e.target(), &leaf);
        EXPECT_EQ(e.currentTarget(), &mid);
    });
    root.addEventListener("t", [&](Event&) { log.push_back("root"); });

    leaf.dispatchEvent(Event("t", true));
    // The capture listener on the leaf is absent: at the target, only listeners registered without
    // capture run.
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "mid-capture", "leaf", "mid", "root"}));

    log.clear();
    leaf.dispatchEvent(Event("t", false));
    // An event that does not bubble still travels down through the capture listeners; just the way
    // back up is dropped.
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "mid-capture", "leaf"}));

    log.clear();
    // Priority -1 puts the stop after the logging listener on `mid`, so `mid` is still logged and
    // `root` is not.
    mid.addEventListener("t", [&](Event& e) { e.stopPropagation(); }, {.priority = -1});
    leaf.dispatchEvent(Event("t", true));
    EXPECT_EQ(log.back(), "mid");

    log.clear();
    // Priority 10 puts this ahead of the leaf's logging listener, which is therefore skipped too.
    // The capture listeners have already run by then.
    leaf.addEventListener("t", [&](Event& e) { e.stopImmediatePropagation(); }, {.priority = 10});
    leaf.dispatchEvent(Event("t", true));
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "mid-capture"}));
}

TEST(EventDispatcherTest, PreventDefaultOnlyOnCancelableEvents) {
    EventDispatcher d;
    d.addEventListener("t", [](Event& e) { e.preventDefault(); });
    EXPECT_TRUE(d.dispatchEvent(Event("t", false, false)));
    // The result is false only when the event is cancelable and a listener prevented its default.
    EXPECT_FALSE(d.dispatchEvent(Event("t", false, true)));
}

struct Counter {
    int hits = 0;
    void onHit(Event&) { ++hits; }
    void onOther(Event&) { ++hits; }
};

TEST(EventDispatcherTest, SameMethodOfSameObjectIsRegisteredOnce) {
    EventDispatcher d;
    auto counter = std::make_shared<Counter>();
    const auto first = d.listen("t", counter, &Counter::onHit);
    EXPECT_EQ(d.listen("t", counter, &Counter::onHit), first);
    d.listen("t", counter, &Counter::onOther);
    d.dispatchEvent(Event("t"));
    // One call to each method gives 2. Had the repeated registration counted, it would be 3.
    EXPECT_EQ(counter->hits, 2);
    d.unlisten("t", counter.get(), &Counter::onHit);
    d.dispatchEvent(Event("t"));
    EXPECT_EQ(counter->hits, 3);
}

TEST(EventDispatcherTest, WeakListenerDoesNotRunIntoDestroyedObject) {
    EventDispatcher d;
    auto counter = std::make_shared<Counter>();
    d.listen("t", counter, &Counter::onHit);
    counter.reset();
    d.dispatchEvent(Event("t")); // ASan would flag a call into the freed object
    SUCCEED();
}

TEST(EventDispatcherTest, ListenerMayDropTheLastReferenceToTheDispatcher) {
    auto d = std::make_shared<EventDispatcher>();
    int later = 0;
    // The listener destroys the owner's last pointer while the dispatcher is still walking its
    // list. The dispatch must keep itself alive until the remaining listeners have run, which
    // `later` proves.
    d->addEventListener("t", [&](Event&) { d.reset(); });
    d->addEventListener("t", [&](Event&) { ++later; });
    d->dispatchEvent(Event("t"));
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(later, 1);
}

} // namespace
