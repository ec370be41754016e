#pragma once

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/gpu/BallGpu.h"
#include "game/gpu/CustomCanGpu.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/PetGpu.h"
#include "game/popup/PopBallResult.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/gpu/GpuClip.h"
#include "tests/game/GameHostFixture.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace game::testing {

/// The whole game, taken to the title and then straight into the game scene at a chosen
/// progress stage with chosen upgrade levels, for the play logic's roads.
class PlayFixture : public GameHostFixture {
protected:
    /// Ends the run and launches a new one on a new save, as a fresh install does.
    void relaunch() {
        stop();
        start();
    }

    /// To the title, then the game at `stage` with the given levels and lemons.
    void startGame(int stage, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> levels = {},
                   double lemons = 0) {
        toTitle();
        auto& record = Framework::current().data->memoryLoad();
        record.isClear = stage;
        record.firstName = "Pip";
        for (const auto& [type, level] : levels)
            UpgradeManager::data().setLevel(type, level);
        GoldManager::getInstance()->setGold(lemons);
        Framework::current().scene->goGame();
        ASSERT_TRUE(logic().pet);
        ASSERT_TRUE(logic().res);
    }

    GameLogic& logic() { return *Framework::current().logic; }
    PetGpu& pet() { return *logic().pet; }
    GameData& data() { return *Framework::current().data; }
    double lemons() { return GoldManager::getInstance()->gold(); }
    void frames(std::uint64_t n) { rt::Runtime::current().frameLoop().advanceFrames(n); }
    /// Runs frames until `done` holds, at most `limit` frames; whether it came.
    bool framesUntil(const std::function<bool()>& done, int limit = 2'000) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }
    std::shared_ptr<rt::gpu::GpuClip> area() { return logic().res->area(); }
};

} // namespace game::testing
