/*
 * Checks the display tree by itself: bounds across coordinate spaces, hit testing, stage events,
 * child list rules and lifetimes. Trees are built by hand from sprites and quads, and a GPU stage
 * is added where a test needs stage events, a stage hit or a stage to outlive. Geometry cases
 * compare against boxes worked out on paper; event cases rely on listeners that run while the tree
 * is being changed. Parents own their children through shared pointers, while the links upwards
 * must be cleared when a parent goes.
 */
#include "runtime/gpu/GpuSprite.h"

#include "runtime/Event.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuStage.h"

#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rt::Rectangle;
using rt::gpu::GpuDisplayObject;
using rt::gpu::GpuQuad;
using rt::gpu::GpuSprite;
using rt::gpu::GpuStage;

constexpr double kPi = std::numbers::pi;

::testing::AssertionResult near(const Rectangle& actual, const Rectangle& expected) {
    // Sines and cosines of kPi / 2 are not exact in floating point, so turned boxes miss their
    // whole numbers by tiny amounts.
    const double e = 1e-9;
    if (std::abs(actual.x - expected.x) < e && std::abs(actual.y - expected.y) < e &&
        std::abs(actual.width - expected.width) < e && std::abs(actual.height - expected.height) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height
           << "), expected (" << expected.x << ", " << expected.y << ", " << expected.width << ", "
           << expected.height << ")";
}

std::shared_ptr<GpuQuad> quad(double w, double h, const std::string& name = "") {
    auto q = std::make_shared<GpuQuad>(w, h);
    q->setName(name);
    return q;
}

/// Records stage events of a few named objects in order.
struct EventLog {
    std::vector<std::string> lines;
    // Events are written down as they arrive, so the lines give the order across all watched
    // objects. The listeners keep a pointer to this log, so it has to be alive whenever a watched
    // object enters or leaves a stage.
    void watch(const std::shared_ptr<GpuDisplayObject>& object) {
        for (const char* type : {rt::Event::ADDED_TO_STAGE, rt::Event::REMOVED_FROM_STAGE}) {
            // The listener is stored in the object itself; a shared pointer in it would make the
            // object own itself and never be freed.
            std::weak_ptr<GpuDisplayObject> weak = object;
            object->addEventListener(type, [this, weak, type](rt::Event&) {
                if (auto o = weak.lock())
                    lines.push_back(o->name() + " " + type);
            });
        }
    }
};

TEST(GpuSpriteTest, BoundsInAnotherObjectsSpaceFollowMirroringAndRotation) {
    struct Case {
        const char* what;
        double scaleX, scaleY, rotation;
        Rectangle expected;
    };
    // A 40 x 20 quad placed at (100, 50) in a container at (10, 0), measured in the container's
    // parent.
    const Case cases[] = {
        {"plain", 1, 1, 0, {110, 50, 40, 20}},
        {"mirrored", -1, 1, 0, {70, 50, 40, 20}},
        {"scaled", 2, 0.5, 0, {110, 50, 80, 10}},
        {"quarter turn", 1, 1, kPi / 2, {90, 50, 20, 40}},
        {"mirrored and turned", -1, 1, kPi / 2, {90, 10, 20, 40}},
    };
    // Scale comes first, then rotation, then position. For "mirrored and turned" the quad spans x
    // -40 to 0 and y 0 to 20 after scaling; the quarter turn takes (x, y) to (-y, x), giving x -20
    // to 0 and y -40 to 0. Adding (110, 50) yields (90, 10, 20, 40). Turning before mirroring
    // would give another box.
    for (const auto& c : cases) {
        auto top = std::make_shared<GpuSprite>();
        auto holder = std::make_shared<GpuSprite>();
        holder->setX(10);
        top->addChild(holder);
        auto q = quad(40, 20);
        q->setX(100);
        q->setY(50);
        q->setScaleX(c.scaleX);
        q->setScaleY(c.scaleY);
        q->setRotation(c.rotation);
        holder->addChild(q);
        EXPECT_TRUE(near(q->getBounds(top.get()), c.expected)) << c.what;
        // The same box seen from the quad's own parent, and from the quad itself.
        const Rectangle e = c.expected;
        // The holder is only moved by 10, so its space differs from the top's by that offset
        // alone.
        EXPECT_TRUE(near(q->getBounds(holder.get()), {e.x - 10, e.y, e.width, e.height})) << c.what;
        // In its own space an object's position, scale and rotation do not count, so each case
        // gives the plain 40 x 20 box.
        EXPECT_TRUE(near(q->getBounds(q.get()), {0, 0, 40, 20})) << c.what;
    }
}

TEST(GpuSpriteTest, BoundsBetweenSiblingBranchesAndWithPivot) {
    auto top = std::make_shared<GpuSprite>();
    auto a = std::make_shared<GpuSprite>();
    auto b = std::make_shared<GpuSprite>();
    a->setX(100);
    b->setX(30);
    b->setY(40);
    b->setScaleX(-1);
    top->addChild(a);
    top->addChild(b);
    auto q = quad(10, 10);
    // The pivot is the point that lands on the object's position. At (5, 5) it centres the quad on
    // the origin of its parent, hence 95 to 105 in the top.
    q->setPivotX(5);
    q->setPivotY(5);
    a->addChild(q);
    // In top: (95, -5)..(105, 5). In b (mirrored at 30, 40): x' = 30 - x, y' = y - 40.
    EXPECT_TRUE(near(q->getBounds(top.get()), {95, -5, 10, 10}));
    // The path goes up to the common parent and down through the inverse of b. The edges 95 and
    // 105 become -65 and -75; mirroring swaps them, so the box must take the smaller one as its
    // left side.
    EXPECT_TRUE(near(q->getBounds(b.get()), {-75, -45, 10, 10}));
    // With no target given, the box comes out in the space of the topmost ancestor.
    EXPECT_TRUE(near(q->getBounds(nullptr), {95, -5, 10, 10}));
    // An empty sprite measures as an empty box at its origin.
    EXPECT_TRUE(near(b->getBounds(top.get()), {30, 40, 0, 0}));
    EXPECT_DOUBLE_EQ(a->width(), 10);
    // Setting a width works through the scale: 30 over the unscaled 10 gives 3.
    a->setWidth(30);
    EXPECT_DOUBLE_EQ(a->scaleX(), 3);
}

TEST(GpuSpriteTest, RotationIsKeptWithinHalfATurn) {
    auto q = quad(1, 1);
    // Three quarters of a turn one way is stored as a quarter the other way: 3/2 pi - 2 pi = -1/2
    // pi. The value read back can thus differ from the one set.
    q->setRotation(3 * kPi / 2);
    EXPECT_NEAR(q->rotation(), -kPi / 2, 1e-12);
    q->setRotation(-kPi / 2);
    EXPECT_NEAR(q->rotation(), -kPi / 2, 1e-12);
}

TEST(GpuSpriteTest, HitTestFindsTheTopTouchableLeaf) {
    auto root = std::make_shared<GpuSprite>();
    auto lower = quad(100, 100, "lower");
    auto upper = quad(50, 50, "upper");
    auto group = std::make_shared<GpuSprite>();
    group->setName("group");
    // The upper quad sits one level deeper, so the test has to go down into the group and return
    // the leaf, not the group.
    group->addChild(upper);
    root->addChild(lower);
    root->addChild(group);

    EXPECT_EQ(root->hitTest({10, 10}), upper.get());
    EXPECT_EQ(root->hitTest({80, 80}), lower.get());
    EXPECT_EQ(root->hitTest({150, 10}), nullptr);

    upper->setAlpha(0); // transparent still takes touches (a touch cover)
    EXPECT_EQ(root->hitTest({10, 10}), upper.get());
    // An untouchable object does not block: the search goes on to what lies behind it.
    upper->setTouchable(false);
    EXPECT_EQ(root->hitTest({10, 10}), lower.get());
    upper->setTouchable(true);
    // Switching off the group takes its whole subtree out of the search, although the quad inside
    // is touchable again.
    group->setTouchable(false);
    EXPECT_EQ(root->hitTest({10, 10}), lower.get());
    group->setTouchable(true);
    group->setVisible(false);
    EXPECT_EQ(root->hitTest({10, 10}), lower.get());
    group->setVisible(true);

    // A mask without a parent lies in the masked object's coordinates.
    auto mask = quad(20, 20);
    group->setMask(mask);
    EXPECT_EQ(root->hitTest({10, 10}), upper.get());
    // (30, 30) is inside the 50 x 50 quad but outside the 20 x 20 mask, so the group is passed
    // over and the lower quad is hit.
    EXPECT_EQ(root->hitTest({30, 30}), lower.get());
    EXPECT_TRUE(mask->isMask());

    auto stage = std::make_shared<GpuStage>(640, 960);
    stage->addChild(root);
    // Where no child is hit the stage itself is the target, but only inside its 640 x 960 area; x
    // 700 lies beyond it.
    EXPECT_EQ(stage->hitTest({600, 900}), stage.get());
    EXPECT_EQ(stage->hitTest({700, 900}), nullptr);
}

TEST(GpuSpriteTest, StageEventsReachTheSubtreeParentFirst) {
    auto stage = std::make_shared<GpuStage>(640, 960);
    auto field = std::make_shared<GpuSprite>();
    field->setName("field");
    auto pet = quad(1, 1, "pet");
    // The pet joins the field before the field joins the stage, so one addChild on the stage has
    // to notify both.
    field->addChild(pet);
    EventLog log;
    log.watch(field);
    log.watch(pet);

    stage->addChild(field);
    EXPECT_EQ(pet->stage(), stage.get());
    stage->removeChild(field.get());
    EXPECT_EQ(pet->stage(), nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"field addedToStage", "pet addedToStage",
                                                   "field removedFromStage", "pet removedFromStage"}));
}

TEST(GpuSpriteTest, ARemovalListenerThatTearsDownOnceChangesNothingMore) {
    // The pet actor's teardown: on leaving the stage it removes and disposes its clip, and the
    // field that held it is removed and disposed by the play logic as well.
    auto stage = std::make_shared<GpuStage>(640, 960);
    auto field = std::make_shared<GpuSprite>();
    auto actor = std::make_shared<GpuSprite>();
    auto clip = quad(1, 1, "clip");
    actor->addChild(clip);
    field->addChild(actor);
    stage->addChild(field);
    int removals = 0;
    clip->addEventListener(rt::Event::REMOVED_FROM_STAGE, [&](rt::Event&) { ++removals; });
    // Held weakly because the listener lives in the actor it refers to.
    std::weak_ptr<GpuSprite> weakActor = actor;
    actor->addEventListener(rt::Event::REMOVED_FROM_STAGE, [weakActor](rt::Event&) {
        if (auto a = weakActor.lock()) {
            // The range 0 to -1 takes in all children, and the last argument disposes them. This
            // runs while the removal of the field is still being announced, so the subtree changes
            // under that walk; the clip must still hear its removal exactly once.
            a->removeChildren(0, -1, true);
            a->dispose();
            a->dispose();
        }
    });
    stage->removeChild(field.get(), true);
    // The field is no longer a child and is disposed by now, so this second call must find nothing
    // to do.
    stage->removeChild(field.get(), true);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(actor->numChildren(), 0);
    EXPECT_TRUE(actor->isDisposed());
    EXPECT_TRUE(clip->isDisposed());
    EXPECT_TRUE(field->isDisposed());
    // Disposing also drops listeners, which frees what they captured.
    EXPECT_FALSE(clip->hasEventListener(rt::Event::REMOVED_FROM_STAGE));
}

TEST(GpuSpriteTest, ChildListRulesMatchTheClassicList) {
    auto a = std::make_shared<GpuSprite>();
    auto b = std::make_shared<GpuSprite>();
    auto x = quad(1, 1, "x");
    auto y = quad(1, 1, "y");
    a->addChild(x);
    a->addChild(y);
    EXPECT_EQ(a->getChildByName("y"), y);
    EXPECT_EQ(a->getChildByName<GpuQuad>("x"), x);
    // A child with the right name but another type counts as not found.
    EXPECT_EQ(a->getChildByName<GpuSprite>("x"), nullptr);
    a->addChild(x); // again to its own parent: moves to the top
    EXPECT_EQ(a->getChildIndex(x.get()), 1);
    b->addChild(x); // to another parent: leaves the first
    EXPECT_EQ(x->parent(), b.get());
    EXPECT_EQ(a->numChildren(), 1);
    EXPECT_THROW(a->addChild(nullptr), std::invalid_argument);
    EXPECT_THROW(a->addChild(a), std::invalid_argument);
    b->addChild(a);
    // a is inside b by now, so accepting b would close a loop and a walk up the parents would
    // never end.
    EXPECT_THROW(a->addChild(b), std::invalid_argument);
    // With one child left in a, index 5 lies beyond the end.
    EXPECT_THROW(a->addChildAt(quad(1, 1), 5), std::out_of_range);
    // x belongs to b at this point; asking the wrong parent returns null and does not throw.
    EXPECT_EQ(a->removeChild(x.get()), nullptr);
    x->removeFromParent();
    EXPECT_EQ(x->parent(), nullptr);
    x->removeFromParent(); // harmless without a parent
}

TEST(GpuSpriteTest, ChildrenOutliveTheirParentSafely) {
    // Declared outside the block, so it is the one object still held when stage and parent are
    // destroyed.
    auto child = quad(1, 1);
    {
        auto stage = std::make_shared<GpuStage>(10, 10);
        auto parent = std::make_shared<GpuSprite>();
        stage->addChild(parent);
        parent->addChild(child);
        auto mask = quad(1, 1);
        child->setMask(mask);
    }
    // The upward links must be null and not left pointing at freed objects, since getBounds
    // follows them.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
    EXPECT_TRUE(near(child->getBounds(nullptr), {0, 0, 1, 1}));
}

} // namespace
