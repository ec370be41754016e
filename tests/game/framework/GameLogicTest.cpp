/*
 * Starts a game at the idle stage and checks the resulting state, the display tree, the pet's
 * starting values and the play area published on the main stage.
 */
#include "game/ClearStage.h"
#include "game/PetEvent.h"
#include "game/framework/PlayState.h"
#include "game/gpu/GpuMain.h"
#include "tests/game/framework/PlayFixture.h"

#include <any>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class GameLogicTest : public PlayFixture {};

TEST_F(GameLogicTest, AGameStartBuildsTheFieldAndThePetAndPublishesTheArea) {
    startGame(ClearStage::IDLE);
    EXPECT_EQ(logic().state(), PlayState::GROW);
    EXPECT_EQ(logic().res->parent(), GpuMain::getInst().get());
    // The area is a dynamic property, so its type must match exactly.
    auto published = main().dynamicAs<std::shared_ptr<rt::gpu::GpuClip>>("area");
    ASSERT_TRUE(published);
    EXPECT_EQ(*published, area());
    EXPECT_EQ(pet().parent(), logic().res->pet.get());
    EXPECT_DOUBLE_EQ(pet().district, 650);
    EXPECT_EQ(pet().state(), PetEvent::HAPPY);
}

} // namespace
} // namespace game::testing
