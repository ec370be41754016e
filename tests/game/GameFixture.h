#pragma once

#include "game/FeverRain.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameHost.h"
#include "game/framework/GameScene.h"
#include "game/framework/MainStage.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/PetGpu.h"
#include "game/media/SoundMaster.h"
#include "game/mobile/ad/ADTimer.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/LocalizingSprite.h"
#include "runtime/Clock.h"
#include "runtime/DisplayPath.h"
#include "runtime/FrameLoop.h"
#include "runtime/InputRouter.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/services/RecordingAnalytics.h"
#include "runtime/services/ServiceRegistry.h"
#include "tests/game/GameHostFixture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {

/// The whole game, headless, started up to the title (a new player's frame 22, a returning
/// player's "title2") before each test. `restart()` ends the run and starts a new one on the
/// same save, as a relaunch does, and goes to the title again.
class GameFixture : public GameHostFixture {
protected:
    static constexpr std::chrono::milliseconds START_UP_LIMIT{30'000};

    void SetUp() override {
        GameHostFixture::SetUp();
        toTheTitle();
    }
    void restart() {
        relaunchOnSameSave();
        toTheTitle();
    }

    bool untilFrame(int frame) {
        return runUntil([this, frame] { return main().currentFrame() == frame; });
    }

    GameScene& scene() { return *Framework::current().scene; }
    SaveRecord& record() { return Framework::current().data->memoryLoad(); }

private:
    void toTheTitle() {
        ASSERT_TRUE(runUntil([this] { return main().currentScene().name == "title"; }, START_UP_LIMIT))
            << "the start-up stopped at frame " << main().currentFrame();
    }
};

} // namespace game::testing
