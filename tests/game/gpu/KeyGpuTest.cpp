/*
 * Drops a key on the GPU stage and follows its height frame by frame: it hangs until startDrop,
 * then gains one more unit of speed per frame and reports its landing once through onKeyDrop. A
 * second test checks the quarter turn, the picture's offset and the texture that two keys share.
 */
#include "game/gpu/KeyGpu.h"

#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/Texture.h"
#include "tests/game/gpu/GpuFieldFixture.h"

#include <numbers>

namespace {

using game::KeyGpu;

using KeyGpuTest = game::testing::GpuFieldFixture;

TEST_F(KeyGpuTest, FallsFasterEachFrameAndStopsPastTheFloorLine) {
    auto key = std::make_shared<KeyGpu>();
    root->addChild(key);
    int landed = 0;
    key->onKeyDrop = [&] { ++landed; };
    frames(5);
    EXPECT_DOUBLE_EQ(key->y(), 0) << "it hangs until the drop starts";
    key->startDrop();
    frames(29);
    EXPECT_DOUBLE_EQ(key->y(), 435); // 1 + 2 + ... + 29
    EXPECT_EQ(landed, 0);
    // The thirtieth step adds 30 to 435, and the callback comes within that same frame. The ten
    // frames after it must change nothing.
    frames(1);
    EXPECT_DOUBLE_EQ(key->y(), 465);
    EXPECT_EQ(landed, 1);
    frames(10);
    EXPECT_DOUBLE_EQ(key->y(), 465);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(key->isFalling());
}

TEST_F(KeyGpuTest, LiesOnItsSideWithTheSharedPicture) {
    auto key = std::make_shared<KeyGpu>();
    auto other = std::make_shared<KeyGpu>();
    EXPECT_DOUBLE_EQ(key->rotation(), -std::numbers::pi / 2);
    auto image = std::dynamic_pointer_cast<rt::gpu::GpuImage>(key->getChildAt(0));
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->x(), 10.2);
    EXPECT_DOUBLE_EQ(image->y(), 36.1);
    ASSERT_TRUE(KeyGpu::texture());
    EXPECT_EQ(image->texture(),
              std::dynamic_pointer_cast<rt::gpu::GpuImage>(other->getChildAt(0))->texture());
    EXPECT_GT(KeyGpu::texture()->width(), 20);
}

} // namespace
