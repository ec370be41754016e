/*
 * Checks how a container keeps its child list and which events it sends when that list changes.
 * The fixture's sprites write their own events into one shared log, which tests clear after setup
 * so that just the step under test is compared. Adding a subtree to a stage or taking it off walks
 * from the top object down to its descendants. Several listeners change the tree in the middle of
 * such a walk, and the order and number of log entries show that it copes. The plain tests at the
 * end cover indexes, lookup, refused calls and lifetime.
 */
#include "runtime/DisplayObjectContainer.h"

#include "runtime/Sprite.h"
#include "runtime/Stage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rt {
namespace {

/// Records every stage and list event of the objects it watches, in order, as "name:type".
class StageEvents : public ::testing::Test {
protected:
    std::shared_ptr<Sprite> make(const std::string& name) {
        auto s = std::make_shared<Sprite>();
        s->setName(name);
        for (const char* type :
             {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
            // The listener is stored in the very sprite it reports on, so a shared pointer in the
            // capture would make the sprite keep itself alive. The weak pointer avoids that cycle.
            std::weak_ptr<Sprite> weak = s;
            s->addEventListener(type, [this, weak, type](Event& e) {
                // Bubbling ADDED / REMOVED reach ancestors too: only the target's own count.
                if (auto self = weak.lock(); self && e.target() == self.get())
                    log.push_back(self->name() + ":" + type);
            });
        }
        return s;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::vector<std::string> log;
};

TEST_F(StageEvents, AddingASubtreeAnnouncesParentBeforeChildrenAndRemovalWhileStillAttached) {
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    a->addChild(b);
    b->addChild(c);
    log.clear();

    stage->addChild(a);
    // Only `a` gets a new parent, so only `a` is sent ADDED. The stage is new to the whole
    // subtree, so `b` and `c` still get ADDED_TO_STAGE, parent first.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:added", "a:addedToStage", "b:addedToStage", "c:addedToStage"}));
    EXPECT_EQ(c->stage(), stage.get());

    log.clear();
    bool attachedDuringRemoval = false;
    c->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        // Read inside the listener, because both links must still be in place while the event runs
        // and are gone once removeChild() returns.
        attachedDuringRemoval = c->stage() == stage.get() && a->parent() == stage.get();
    });
    stage->removeChild(a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a:removed", "a:removedFromStage", "b:removedFromStage",
                                             "c:removedFromStage"}));
    EXPECT_TRUE(attachedDuringRemoval);
    EXPECT_EQ(c->stage(), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(StageEvents, OffStageContainersSendNoStageEvents) {
    auto a = make("a");
    auto b = make("b");
    a->addChild(b);
    a->removeChild(b.get());
    // The parent link changes twice but there is no stage to enter or leave, so the log holds just
    // the list events.
    EXPECT_EQ(log, (std::vector<std::string>{"b:added", "b:removed"}));
}

TEST_F(StageEvents, ReparentingRemovesFromTheOldParentFirst) {
    auto left = make("left");
    auto right = make("right");
    auto child = make("child");
    stage->addChild(left);
    stage->addChild(right);
    left->addChild(child);
    log.clear();

    // No explicit removal comes first: addChild() itself takes the child out of `left`. The child
    // goes through a full leave and enter although both parents are on the same stage.
    right->addChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"child:removed", "child:removedFromStage", "child:added",
                                             "child:addedToStage"}));
    EXPECT_EQ(left->numChildren(), 0);
    EXPECT_EQ(child->parent(), right.get());
}

TEST_F(StageEvents, AddingAgainToTheSameParentOnlyReorders) {
    auto a = make("a");
    auto b = make("b");
    stage->addChild(a);
    stage->addChild(b);
    log.clear();
    stage->addChild(a);
    EXPECT_TRUE(log.empty());
    // Adding a present child moves it to the end: the order a, b becomes b, a.
    EXPECT_EQ(stage->getChildIndex(a.get()), 1);
    EXPECT_EQ(stage->getChildIndex(b.get()), 0);
}

TEST_F(StageEvents, ListenerRemovingTheChildAgainDuringRemovalSendsNothingTwice) {
    auto a = make("a");
    stage->addChild(a);
    // This listener runs while `a` still has its parent, so it starts a second removal inside the
    // first. The outer call must then finish without repeating events or taking out another child.
    a->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        if (a->parent())
            a->parent()->removeChild(a.get());
    });
    log.clear();
    stage->removeChild(a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a:removed", "a:removedFromStage"}));
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(StageEvents, ChildMovedByAnAddedListenerGetsOneStageEventOnly) {
    auto holder = make("holder");
    auto other = make("other");
    auto child = make("child");
    stage->addChild(other);
    holder->addChild(child);
    // Adding `holder` makes its listener move `child` elsewhere on the stage.
    holder->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { other->addChild(child); });
    log.clear();
    stage->addChild(holder);
    // The move to `other`, which is already on the stage, sends the child its event. The outer
    // walk that began with `holder` must not send a second one when it carries on to the children.
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:addedToStage"), 1);
    EXPECT_EQ(child->parent(), other.get());
}

TEST(DisplayObjectContainer, ListOperations) {
    auto box = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Sprite>> kids;
    for (const char* name : {"a", "b", "c"}) {
        kids.push_back(std::make_shared<Sprite>());
        kids.back()->setName(name);
        box->addChild(kids.back());
    }
    auto inserted = std::make_shared<Sprite>();
    // The list a, b, c becomes a, inserted, b, c, which pushes b from index 1 to 2.
    box->addChildAt(inserted, 1);
    EXPECT_EQ(box->getChildAt(1), inserted);
    EXPECT_EQ(box->getChildIndex(kids[1].get()), 2);

    // The index is the final place after the move, so the last valid one is numChildren() - 1,
    // here 3.
    box->setChildIndex(kids[0].get(), box->numChildren() - 1);
    EXPECT_EQ(box->getChildAt(3), kids[0]);
    box->setChildIndex(kids[0].get(), 0);
    EXPECT_EQ(box->getChildAt(0), kids[0]);

    EXPECT_EQ(box->getChildByName("c"), kids[2]);
    EXPECT_EQ(box->getChildByName("zzz"), nullptr);
    EXPECT_EQ(box->getChildAt(99), nullptr);

    auto grandChild = std::make_shared<Sprite>();
    kids[2]->addChild(grandChild);
    EXPECT_TRUE(box->contains(grandChild.get()));
    EXPECT_TRUE(box->contains(box.get()));
    EXPECT_FALSE(kids[0]->contains(grandChild.get()));

    EXPECT_EQ(box->removeChild(grandChild.get()), nullptr) << "not a direct child";
    // Reading past the end gives null, but inserting there throws: with four children, index 9
    // would leave a gap.
    EXPECT_THROW(box->addChildAt(std::make_shared<Sprite>(), 9), std::out_of_range);
    // `box` already contains kids[2], so this would close a cycle in the tree; adding an object to
    // itself is the shortest such cycle.
    EXPECT_THROW(kids[2]->addChild(box), std::invalid_argument);
    EXPECT_THROW(box->addChild(box), std::invalid_argument);

    box->removeChildren();
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(kids[0]->parent(), nullptr);
}

TEST(DisplayObjectContainer, DyingContainerReleasesItsChildren) {
    auto child = std::make_shared<Sprite>();
    auto stage = std::make_shared<Stage>(100, 100);
    {
        auto box = std::make_shared<Sprite>();
        box->addChild(child);
        stage->addChild(box);
        stage->removeChild(box.get());
        stage->addChild(child);
        stage->removeChild(child.get());
        // The child ends up in `box` while `box` is off the stage, so leaving the scope destroys
        // the box but not the child. A parent link left behind would point to a destroyed
        // container.
        box->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
}

} // namespace
} // namespace rt
