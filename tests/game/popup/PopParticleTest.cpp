#include "game/popup/PopParticle.h"

#include "game/utils/LinkageManager.h"
#include "tests/game/EffectStageFixture.h"

#include <algorithm>
#include <cmath>

namespace game::testing {
namespace {

class PopParticleTest : public EffectStageFixture {
protected:
    /// Runs frames until the burst has left its parent; the number of frames it took.
    int runOut(const std::shared_ptr<PopParticle>& burst, int limit = 1'000) {
        int n = 0;
        while (burst->parent() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(PopParticleTest, ABurstMakesExactlyThirtyPiecesThenRemovesItself) {
    // Several bursts, so the coin and the piece lives vary.
    for (int round = 0; round < 5; ++round) {
        auto burst = std::make_shared<PopParticle>();
        root().addChild(burst);
        int most = 0;
        int n = 0;
        while (burst->parent() && n < 1'000) {
            frames(1);
            ++n;
            most = std::max(most, static_cast<int>(burst->liveCount()));
            ASSERT_LE(burst->made(), PopParticle::MAX);
        }
        EXPECT_EQ(burst->parent(), nullptr);
        EXPECT_EQ(burst->made(), PopParticle::MAX);
        EXPECT_EQ(burst->liveCount(), 0u);
        EXPECT_EQ(burst->numChildren(), 0);
        EXPECT_FALSE(burst->isRunning());
        EXPECT_GT(most, 1);
        // About 60 frames of making and at most 67 for the last piece to shrink away.
        EXPECT_LT(n, 250);
    }
}

TEST_F(PopParticleTest, PiecesStartOnTheTopEdgeAndFallFastestFirst) {
    auto burst = std::make_shared<PopParticle>();
    root().addChild(burst);
    while (burst->made() == 0)
        frames(1);
    auto piece = burst->getChildAt(0);
    ASSERT_TRUE(piece);
    // Made this frame and moved once: its own speed (1 to 6) plus almost the whole extra 10.
    EXPECT_GE(piece->y(), 1 + 29.0 / 30 * 10);
    EXPECT_LT(piece->y(), 6 + 29.0 / 30 * 10);
    EXPECT_GE(piece->x(), 0);
    EXPECT_LT(piece->x(), 640);
    EXPECT_NEAR(std::abs(piece->rotation()), 4, 1e-9);
    EXPECT_NEAR(piece->scaleX(), 1 - PopParticle::SHRINK, 1e-12);
}

TEST_F(PopParticleTest, ABurstThatLeavesTheStageEarlyStopsAndDropsItsPieces) {
    auto burst = std::make_shared<PopParticle>();
    root().addChild(burst);
    frames(20);
    ASSERT_GT(burst->liveCount(), 0u);
    const int made = burst->made();
    root().removeChild(burst.get());
    EXPECT_EQ(burst->liveCount(), 0u);
    EXPECT_EQ(burst->numChildren(), 0);
    frames(20);
    EXPECT_EQ(burst->made(), made);
}

TEST_F(PopParticleTest, PiecesTooWideToPassBelowOneUnitStillVanish) {
    // A piece 400 units wide never measures below 1 unit on its way down in steps of 0.015 of
    // its scale; without the end at scale 0 it would grow back mirrored and the burst would
    // never end.
    auto wide = std::make_shared<rt::SymbolLibrary>();
    ASSERT_TRUE(wide->loadText(R"({"symbols": {"Res_mc_particle": {"frames": 1,
        "children": [{"shape": [["fill", "#f00"], ["rect", -200, -5, 400, 10]]}]}}})"));
    LinkageManager::setLibrary(wide);
    auto burst = std::make_shared<PopParticle>();
    root().addChild(burst);
    const int n = runOut(burst);
    EXPECT_EQ(burst->parent(), nullptr);
    EXPECT_EQ(burst->made(), PopParticle::MAX);
    EXPECT_LT(n, 250);
}

} // namespace
} // namespace game::testing
