/*
 * Checks that the conveyor mirrors the can collection of the save. The belt can be filled by a
 * direct load, or it picks up changes to the collection as frames run: an added can drops in, an
 * emptied list clears the belt. The shared enable switch of the cans stops the belt and makes
 * additions appear without the drop.
 */
#include "game/gpu/CanBelt.h"

#include "game/gpu/CustomCanGpu.h"
#include "runtime/gpu/GpuClip.h"
#include "tests/game/gpu/GpuFieldFixture.h"

namespace {

using game::CanBelt;
using game::CustomCanGpu;
using game::Framework;
using game::SaveRecord;

class CanBeltTest : public game::testing::GpuFieldFixture {
protected:
    void SetUp() override {
        GpuFieldFixture::SetUp();
        belt = std::make_shared<CanBelt>();
        root->addChild(belt);
    }
    // Returns the save's own list by reference, so a test edits what the belt reads on its next
    // frame.
    std::vector<SaveRecord::Can>& collection() { return Framework::current().data->memoryLoad().ar; }
    std::shared_ptr<CanBelt> belt;
};

TEST_F(CanBeltTest, ACanShowsItsHeadOnAPlainOrPremiumCan) {
    auto can = CustomCanGpu::create();
    ASSERT_TRUE(can->mc);
    // Values count from 0 and clip frames from 1, so head 4 shows frame 5; the final 1 selects the
    // premium can on frame 2.
    can->load(game::CustomData("Pip", 4, 0, 0, 0, 1));
    EXPECT_EQ(can->mc->getChildByName<rt::gpu::GpuClip>(CustomCanGpu::HEAD)->currentFrame(), 5);
    EXPECT_EQ(can->mc->getChildByName<rt::gpu::GpuClip>(CustomCanGpu::CAN)->currentFrame(), 2);
    // Reloading the same can must also put it back on the plain frame.
    can->load(game::CustomData("Pip", 0));
    EXPECT_EQ(can->mc->getChildByName<rt::gpu::GpuClip>(CustomCanGpu::HEAD)->currentFrame(), 1);
    EXPECT_EQ(can->mc->getChildByName<rt::gpu::GpuClip>(CustomCanGpu::CAN)->currentFrame(), 1);
}

TEST_F(CanBeltTest, TheBeltCarriesTheCollectionInARow) {
    belt->load({{"a", 1, false}, {"b", 2, true}, {"c", 3, false}});
    ASSERT_EQ(belt->count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(belt->cans()[i]->x(), CanBelt::FIRST_X + CanBelt::SPACING * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(belt->cans()[i]->y(), CanBelt::SHELF_Y);
    }
    EXPECT_EQ(belt->cans()[1]->mc->getChildByName<rt::gpu::GpuClip>(CustomCanGpu::CAN)->currentFrame(), 2);
    ASSERT_TRUE(belt->belt());
    EXPECT_EQ(belt->getChildIndex(belt->belt().get()), 0) << "the cans stand on the conveyor";
}

TEST_F(CanBeltTest, ANewCanDropsInWhileTheBeltRunsAndAnEscapeEmptiesIt) {
    collection() = {{"a", 1, false}};
    frames(1);
    ASSERT_EQ(belt->count(), 1u);
    collection().push_back({"b", 2, false});
    frames(1);
    ASSERT_EQ(belt->count(), 2u);
    EXPECT_TRUE(belt->isDropping());
    // y grows downwards, so a smaller y means the new can is still above the shelf.
    EXPECT_LT(belt->cans()[1]->y(), CanBelt::SHELF_Y);
    frames(40);
    EXPECT_FALSE(belt->isDropping());
    EXPECT_DOUBLE_EQ(belt->cans()[1]->y(), CanBelt::SHELF_Y);
    collection().clear();
    frames(1);
    EXPECT_EQ(belt->count(), 0u);
}

TEST_F(CanBeltTest, WhileCansAreSwitchedOffTheBeltStandsStill) {
    CustomCanGpu::current().enable = false;
    frames(1);
    EXPECT_FALSE(belt->isRunning());
    // Children that are not clips are passed over; the rollers themselves must have stopped
    // playing.
    for (const auto& child : belt->belt()->children()) {
        if (auto roller = std::dynamic_pointer_cast<rt::gpu::GpuClip>(child)) {
            EXPECT_FALSE(roller->isPlaying());
        }
    }
    collection().push_back({"b", 2, false});
    frames(1);
    EXPECT_FALSE(belt->isDropping()) << "placed at once";
    CustomCanGpu::current().enable = true;
    frames(1);
    EXPECT_TRUE(belt->isRunning());
}

} // namespace
