#pragma once

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameHost.h"
#include "game/framework/GameScene.h"
#include "game/framework/MainStage.h"
#include "runtime/Clock.h"
#include "runtime/DisplayPath.h"
#include "runtime/FrameLoop.h"
#include "runtime/InputRouter.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/services/RecordingAnalytics.h"
#include "runtime/services/ServiceRegistry.h"
#include "tests/runtime/TempFolder.h"
#include "tests/runtime/TestRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {

/// The whole game on a virtual clock over a temp data folder, as the headless executable runs
/// it: the stage at the design size, the symbol library from assets/, the main stage playing
/// from frame 1. Each test gets a fresh run; the statics of the run are reset after it.
/// `start()` opens a new, empty data folder; `relaunchOnSameSave()` ends the run and starts
/// another on the same folder, as a relaunch of the app does.
class GameHostFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    void start() {
        folder_ = std::make_unique<rt::testing::TempFolder>();
        launch();
    }
    void stop() {
        host_.reset();
        runtime_.reset();
    }
    void relaunchOnSameSave() {
        stop();
        launch();
    }
    /// Ends the run and leaves the runtime standing, so that a test can see what the run left.
    void endRun() { host_.reset(); }
    /// A new run on the same runtime and save, as a second game in the same process.
    void startRun() { host_ = std::make_unique<GameHost>(640, 960); }

    rt::Runtime& runtime() { return *runtime_; }
    std::chrono::milliseconds now() const { return runtime_->clock().runTime(); }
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
    /// As runUntil, failing the test on a time-out.
    void advanceUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        ASSERT_TRUE(runUntil(done, limit)) << "timed out";
    }
    void toTitle() {
        advanceUntil([this] { return main().currentFrame() == 22 || main().currentFrame() == 23; });
    }

    GameHost& host() { return *host_; }
    MainStage& main() { return *host_->mainStage(); }
    rt::Stage& stage() { return *host_->stage(); }
    std::shared_ptr<rt::DisplayObject> at(const std::string& path) { return rt::findByPath(main(), path); }
    /// A press and release at the centre of the instance at `path`, as a finger would.
    void tap(const std::string& path) {
        auto object = at(path);
        ASSERT_TRUE(object) << path;
        tap(*object);
    }
    void tap(const rt::DisplayObject& target) {
        const auto b = target.getBounds(nullptr);
        host_->input().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        host_->input().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    /// How many times the library sound `name` ("sound_chick") was started.
    std::size_t played(const std::string& name) {
        auto* sound = dynamic_cast<rt::RecordingSoundSystem*>(&runtime().sound());
        if (!sound)
            return 0;
        const auto& plays = sound->plays();
        return static_cast<std::size_t>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.name == name; }));
    }
    /// How many times the analytics event `name` was reported.
    std::size_t logged(const std::string& name) {
        auto analytics = std::dynamic_pointer_cast<rt::RecordingAnalytics>(runtime().services().analytics());
        if (!analytics)
            return 0;
        const auto& events = analytics->events();
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }

private:
    void launch() {
        runtime_ = std::make_unique<rt::Runtime>(rt::testing::TestRuntime::defaults(folder_->path()));
        host_ = std::make_unique<GameHost>(640, 960);
    }

    std::unique_ptr<rt::testing::TempFolder> folder_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<GameHost> host_;
};

} // namespace game::testing
