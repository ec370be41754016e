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
#include "tests/runtime/TempFolder.h"
#include "tests/runtime/TestRuntime.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {

/// The whole game, headless, over a temp data folder: a runtime on a virtual clock, the game
/// host with the real asset library, started up to the title (frame 22). Time moves only
/// through `advance` and `runUntil`; `restart()` ends the run and starts a new one on the same
/// save, as a relaunch does.
class GameFixture : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds START_UP_LIMIT{30'000};

    void SetUp() override { boot(); }
    void TearDown() override { shutDown(); }

    void boot() {
        UpgradeManager::data.reset();
        UpgradeManager::data.superReset();
        UpgradeManager::data_lv20.clear();
        runtime_ = std::make_unique<rt::Runtime>(rt::testing::TestRuntime::defaults(folder_.path()));
        host_ = std::make_unique<GameHost>(640, 960);
        // A new player's title is frame 22, a returning player's its frame labelled "title2".
        ASSERT_TRUE(runUntil([this] { return mainStage().currentScene().name == "title"; }, START_UP_LIMIT))
            << "the start-up stopped at frame " << mainStage().currentFrame();
    }
    void shutDown() {
        host_.reset();
        runtime_.reset();
    }
    void restart() {
        shutDown();
        boot();
    }

    rt::Runtime& runtime() { return *runtime_; }
    std::chrono::milliseconds now() const { return runtime_->clock().runTime(); }
    /// Runs every timer, frame and tween in the span.
    void advance(std::chrono::milliseconds span) { runtime_->frameLoop().advance(span); }
    /// Frame by frame until `done` holds; false when `limit` of run time passed first.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto start = now();
        while (!done()) {
            if (now() - start > limit)
                return false;
            runtime_->frameLoop().advanceFrames(1);
        }
        return true;
    }
    bool untilFrame(int frame) {
        return runUntil([this, frame] { return mainStage().currentFrame() == frame; });
    }

    MainStage& mainStage() { return *host_->mainStage(); }
    GameScene& scene() { return *Framework::scene; }
    SaveRecord& record() { return Framework::data->memoryLoad(); }
    std::shared_ptr<rt::DisplayObject> find(const std::string& path) {
        return rt::findByPath(mainStage(), path);
    }

    /// A press and release at the centre of the instance at `path`, as a finger would.
    void tap(const std::string& path) {
        auto target = find(path);
        ASSERT_TRUE(target) << path;
        tap(*target);
    }
    void tap(const rt::DisplayObject& target) {
        const auto bounds = target.getBounds(nullptr);
        const double x = bounds.x + bounds.width / 2;
        const double y = bounds.y + bounds.height / 2;
        host_->input().pointerDown(x, y);
        host_->input().pointerUp(x, y);
    }

    /// How many times the library sound `name` ("sound_chick") was started.
    std::size_t played(const std::string& name) {
        auto* sound = dynamic_cast<rt::RecordingSoundSystem*>(&runtime_->sound());
        if (!sound)
            return 0;
        const auto& plays = sound->plays();
        return static_cast<std::size_t>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.name == name; }));
    }
    /// How many times the analytics event `name` was reported.
    std::size_t logged(const std::string& name) {
        auto analytics = std::dynamic_pointer_cast<rt::RecordingAnalytics>(runtime_->services().analytics());
        if (!analytics)
            return 0;
        const auto& events = analytics->events();
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }

private:
    rt::testing::TempFolder folder_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<GameHost> host_;
};

} // namespace game::testing
