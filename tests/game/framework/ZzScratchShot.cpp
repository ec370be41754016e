/*
 * Drives a started game into its minigame and washing states and saves a picture of the stage in
 * each; the assertions check just that the save reported success, not what the picture shows.
 */
#include "game/ClearStage.h"
#include "game/framework/PlayState.h"
#include "runtime/render/Screenshot.h"
#include "game/popup/PopParticle.h"
#include "game/FXGem.h"
#include "game/FXKey.h"
#include "tests/game/framework/PlayFixture.h"

namespace game::testing {
namespace {
class ZzScratch : public PlayFixture {};
TEST_F(ZzScratch, Shot) {
    startGame(ClearStage::FIRST_ENDING, {{UpgradeManager::TYPE_BALL1, 1}, {UpgradeManager::TYPE_SEC1, 1}});
    logic().switchState(PlayState::MINIGAME);
    advance(std::chrono::milliseconds(1000));
    // The hit point moves 3 units right per pass, from x 200 to 290, and the frame after each hit
    // spreads the 31 hits over as many frames.
    for (int i = 0; i < 31; ++i) { logic().hitBall(200 + i * 3, 650); frames(1); }
    auto g = FXGem::create(150, 500); g->setValue(1500); g->setScaleX(2); g->setScaleY(2);
    auto k = FXKey::create(450, 500); k->setValue(10); k->setScaleX(2); k->setScaleY(2);
    main().addChild(std::make_shared<PopParticle>());
    frames(25);
    ASSERT_TRUE(rt::render::Screenshot::save(host().renderer(), stage(), "/tmp/g3run/ball.png"));
    logic().switchState(PlayState::GROW);
}
TEST_F(ZzScratch, Wash) {
    startGame(ClearStage::FIRST_ENDING, {{UpgradeManager::TYPE_BALL1, 1}});
    logic().switchState(PlayState::WASHING);
    frames(30);
    ASSERT_TRUE(rt::render::Screenshot::save(host().renderer(), stage(), "/tmp/g3run/wash.png"));
}
}
}
