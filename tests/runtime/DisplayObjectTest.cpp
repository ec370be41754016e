/*
 * Checks the geometry and properties of display objects, mostly on rectangles of known size.
 * Position, scale and rotation combine into a matrix, and bounds, point conversion, width, height
 * and mouse coordinates are results of that matrix along the parent chain. Expected numbers can be
 * worked out by hand: scale is applied first, then rotation, then position. Other tests cover
 * access by property name, filters and masks. Objects are built afresh in each test, so nothing
 * carries over.
 */
#include "runtime/DisplayObject.h"

#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace rt {
namespace {

// Gives a shape whose local bounds are exactly the given rectangle: it has a fill but no stroke,
// which would widen them. The size tests rely on this to predict scale factors.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Compares with a tolerance because turns go through sine and cosine, which leave tiny errors even
// at 90 degrees.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(DisplayObjectBounds, TransformsAndNesting) {
    struct Case {
        const char* what;
        double x, y, scaleX, scaleY, rotation;
        Rectangle expected; // bounds of a 100 x 50 box at (0, 0) in the parent
    };
    // In the last case the corner (100, 50) is mirrored to (-100, 50), and the quarter turn, which
    // maps (x, y) to (-y, x), takes it to (-50, -100). Turning before mirroring would give another
    // box, so this case fixes the order.
    const Case cases[] = {
        {"plain", 10, 20, 1, 1, 0, {10, 20, 100, 50}},
        {"scaled", 0, 0, 2, 0.5, 0, {0, 0, 200, 25}},
        {"mirrored", 0, 0, -1, 1, 0, {-100, 0, 100, 50}},
        {"flipped", 5, 0, 1, -2, 0, {5, -100, 100, 100}},
        {"quarter turn", 0, 0, 1, 1, 90, {-50, 0, 50, 100}},
        {"half turn", 0, 0, 1, 1, 180, {-100, -50, 100, 50}},
        {"mirrored and turned", 0, 0, -1, 1, 90, {-50, -100, 50, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = std::make_shared<Sprite>();
        auto child = box(0, 0, 100, 50);
        child->setX(c.x);
        child->setY(c.y);
        child->setScaleX(c.scaleX);
        child->setScaleY(c.scaleY);
        child->setRotation(c.rotation);
        parent->addChild(child);
        expectRect(child->getBounds(parent.get()), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height);
        // Width and height are measured in the parent, not locally: after a quarter turn the 100 x
        // 50 box is 50 wide and 100 high.
        EXPECT_NEAR(child->width(), c.expected.width, 1e-9);
        EXPECT_NEAR(child->height(), c.expected.height, 1e-9);
    }
}

TEST(DisplayObjectBounds, NestedBoundsInAnotherBranchAndEmptyObjects) {
    auto root = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    root->addChild(a);
    root->addChild(b);
    a->setX(100);
    a->setScaleX(2);
    auto content = box(10, 10, 20, 20);
    content->setVisible(false); // invisible children still count in bounds
    a->addChild(content);
    b->setX(50);
    b->setY(-10);

    expectRect(a->getBounds(a.get()), 10, 10, 20, 20);
    // Local x from 10 to 30 is doubled and moved by 100, giving 120 to 160.
    expectRect(a->getBounds(root.get()), 120, 10, 40, 20);
    // The way to `b` leads up to the common ancestor and down again: subtracting its position (50,
    // -10) from (120, 10) gives (70, 20).
    expectRect(a->getBounds(b.get()), 70, 20, 40, 20);
    expectRect(content->getBounds(nullptr), 120, 10, 40, 20);

    auto empty = std::make_shared<Sprite>();
    empty->setX(7);
    root->addChild(empty);
    // An object without content still has a place, so its bounds are a point of zero size at its
    // own position.
    expectRect(empty->getBounds(root.get()), 7, 0, 0, 0);
    EXPECT_EQ(empty->width(), 0);
    EXPECT_FALSE(empty->hitTestPoint(7, 0, false));
}

TEST(DisplayObjectTransform, GlobalToLocalUndoesLocalToGlobal) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->setX(30);
    outer->setY(-12);
    outer->setRotation(33);
    // The negative, unequal scales together with turns on two levels would expose a wrong order of
    // steps in the inverse, which plain moves would hide.
    outer->setScaleX(-1.5);
    inner->setX(7);
    inner->setScaleY(0.25);
    inner->setRotation(-71);
    for (const Point p : {Point{0, 0}, Point{13.5, -4}, Point{-200, 900}}) {
        const Point global = inner->localToGlobal(p);
        const Point back = inner->globalToLocal(global);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    // A collapsed object (scale 0) has no inverse; it must not produce NaN.
    inner->setScaleX(0);
    const Point local = inner->globalToLocal({10, 10});
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
}

TEST(DisplayObjectTransform, RotationIsNormalisedAndMatrixRoundTrips) {
    auto s = std::make_shared<Shape>();
    s->setRotation(270);
    // Angles are brought into the half circle on either side of zero by whole turns: 270 - 360 =
    // -90 and -190 + 360 = 170.
    EXPECT_DOUBLE_EQ(s->rotation(), -90);
    s->setRotation(-190);
    EXPECT_DOUBLE_EQ(s->rotation(), 170);

    // A mirrored instance placed by matrix reads back as the negative scale it was given.
    s->setMatrix({-2, 0, 0, 3, 5, 6});
    EXPECT_NEAR(s->scaleX(), -2, 1e-12);
    EXPECT_NEAR(s->scaleY(), 3, 1e-12);
    EXPECT_NEAR(s->rotation(), 0, 1e-12);

    // The axes (1.2, 0.3) and (-0.5, 0.9) are not perpendicular, so scale and one rotation cannot
    // describe this matrix. The skew has to be kept as well.
    const Matrix skewed{1.2, 0.3, -0.5, 0.9, 4, -4};
    s->setMatrix(skewed);
    const Matrix back = s->matrix();
    for (auto [got, want] : {std::pair{back.a, skewed.a},
                             {back.b, skewed.b},
                             {back.c, skewed.c},
                             {back.d, skewed.d},
                             {back.tx, skewed.tx},
                             {back.ty, skewed.ty}})
        EXPECT_NEAR(got, want, 1e-12);
}

TEST(DisplayObjectSize, SettingWidthAndHeightGoesThroughScale) {
    auto s = box(0, 0, 100, 50);
    s->setWidth(250);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(s->width(), 250);
    EXPECT_DOUBLE_EQ(s->scaleY(), 1);

    s->setScaleX(-1);
    // The size sets how large the scale is and the old scale gives the sign: 50 / 100 with a
    // negative scaleX is -0.5.
    s->setWidth(50);
    EXPECT_DOUBLE_EQ(s->scaleX(), -0.5) << "a mirrored object stays mirrored";

    s->setScaleX(1);
    s->setRotation(90);
    s->setWidth(25); // turned a quarter, its width is made of its local height
    // The local height of 50 now lies along the parent's x axis, so a width of 25 needs scaleY 25
    // / 50.
    EXPECT_NEAR(s->scaleY(), 0.5, 1e-9);
    EXPECT_NEAR(s->width(), 25, 1e-9);

    s->setRotation(0);
    s->setHeight(10);
    EXPECT_NEAR(s->scaleY(), 0.2, 1e-12);

    auto empty = std::make_shared<Sprite>();
    empty->setWidth(100);
    // The current width is 0, so dividing by it has to be avoided and the scale left alone.
    EXPECT_EQ(empty->scaleX(), 1) << "nothing to scale";
}

TEST(DisplayObjectProperties, NumericAccessByNameAndDynamicValues) {
    auto s = box(0, 0, 10, 10);
    for (const char* name : {"x", "y", "scaleX", "scaleY", "alpha"}) {
        EXPECT_TRUE(s->setProperty(name, 0.75)) << name;
        EXPECT_DOUBLE_EQ(*s->getProperty(name), 0.75) << name;
    }
    EXPECT_TRUE(s->setProperty("rotation", 450));
    EXPECT_DOUBLE_EQ(*s->getProperty("rotation"), 90);
    // The turn is undone so that width depends on scaleX again.
    s->setRotation(0);
    EXPECT_TRUE(s->setProperty("width", 30));
    EXPECT_NEAR(*s->getProperty("width"), 30, 1e-9);
    EXPECT_FALSE(s->setProperty("nonsense", 1));
    EXPECT_FALSE(s->getProperty("nonsense").has_value());

    auto area = std::make_shared<Sprite>();
    s->setDynamicProperty("area", area);
    // The lookup returns a pointer to the stored value, so null means missing or of another type,
    // and a stored shared pointer needs a second dereference.
    ASSERT_NE(s->dynamicAs<std::shared_ptr<Sprite>>("area"), nullptr);
    EXPECT_EQ(*s->dynamicAs<std::shared_ptr<Sprite>>("area"), area);
    EXPECT_EQ(s->dynamicAs<int>("area"), nullptr) << "wrong type reads as unset";
    s->removeDynamicProperty("area");
    EXPECT_EQ(s->dynamicProperty("area"), nullptr);
}

TEST(DisplayObjectFilters, RemoveFirstKeepsTheRest) {
    auto s = std::make_shared<Shape>();
    ColorMatrixFilter grey({0.3, 0.6, 0.1, 0, 0, 0.3, 0.6, 0.1, 0, 0, 0.3, 0.6, 0.1, 0, 0, 0, 0, 0, 1, 0});
    s->setFilters({grey, ColorMatrixFilter{}});
    s->removeFirstFilter();
    ASSERT_EQ(s->filters().size(), 1u);
    // An equal identity filter here shows that the first entry was taken, not the last.
    EXPECT_EQ(s->filters()[0], ColorMatrixFilter{});
    s->removeFirstFilter();
    s->removeFirstFilter(); // nothing left: no effect
    EXPECT_TRUE(s->filters().empty());
}

TEST(DisplayObjectMask, OneMaskServesOneObject) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto m = box(0, 0, 10, 10);
    a->setMask(m);
    EXPECT_TRUE(m->isMask());
    b->setMask(m);
    // Giving the mask to `b` takes it away from `a`. The mask's own flag then follows `b`, so
    // clearing it there is enough to free the shape.
    EXPECT_EQ(a->mask(), nullptr);
    EXPECT_EQ(b->mask(), m);
    b->setMask(nullptr);
    EXPECT_FALSE(m->isMask());
}

TEST(DisplayObjectMouse, MouseCoordinatesFollowTheStagePointer) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto s = std::make_shared<Sprite>();
    s->setX(100);
    s->setScaleX(2);
    stage->addChild(s);
    stage->pointerMove(140, 30);
    // The pointer is converted to local units: (140 - 100) / 2 = 20, while y has neither offset
    // nor scale.
    EXPECT_DOUBLE_EQ(s->mouseX(), 20);
    EXPECT_DOUBLE_EQ(s->mouseY(), 30);
}

} // namespace
} // namespace rt
