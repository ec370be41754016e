/*
 * Places an eye inside a shifted parent, moves the pointer around it and checks after one frame
 * each time that the eye has turned there, in degrees that grow clockwise because y points down.
 */
#include "game/Eye.h"

#include "runtime/Sprite.h"
#include "tests/game/EffectStageFixture.h"

namespace game::testing {
namespace {

class EyeTest : public EffectStageFixture {};

TEST_F(EyeTest, TheEyeTurnsTowardThePointerEveryFrameWhileOnTheStage) {
    auto face = std::make_shared<rt::Sprite>();
    face->setX(50);
    face->setY(50);
    auto eye = std::make_shared<Eye>();
    eye->setX(50);
    eye->setY(50);
    face->addChild(eye);
    root().addChild(face);
    struct Case {
        double x, y, degrees;
    };
    // The eye lies at (100, 100) on the stage.
    const Case cases[] = {{200, 100, 0}, {100, 300, 90}, {0, 100, 180}, {100, 0, -90}, {200, 200, 45}};
    for (const auto& c : cases) {
        stage().pointerMove(c.x, c.y);
        frames(1);
        EXPECT_NEAR(eye->rotation(), c.degrees, 1e-9) << c.x << ", " << c.y;
    }
    // The last case left the eye at 45 degrees. An eye still following would turn to 0 for the
    // pointer at (200, 100), so an unchanged angle shows that it stopped.
    root().removeChild(face.get());
    stage().pointerMove(200, 100);
    frames(1);
    EXPECT_NEAR(eye->rotation(), 45, 1e-9);
}

} // namespace
} // namespace game::testing
