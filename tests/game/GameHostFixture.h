#pragma once

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameHost.h"
#include "game/framework/GameScene.h"
#include "game/framework/MainStage.h"
#include "runtime/DisplayPath.h"
#include "runtime/FrameLoop.h"
#include "runtime/InputRouter.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "tests/runtime/TestRuntime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace game::testing {

/// The whole game on a virtual clock over a temp data folder, as the headless executable runs
/// it: the stage at the design size, the symbol library from assets/, the main stage playing
/// from frame 1. Each test gets a fresh run; the statics of the run are reset after it.
class GameHostFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    void start() {
        test_ = std::make_unique<rt::testing::TestRuntime>();
        host_ = std::make_unique<GameHost>(640, 960);
    }
    void stop() {
        host_.reset();
        test_.reset();
    }

    void advance(std::chrono::milliseconds span) { test_->advance(span); }
    /// Runs frame by frame until `done` holds; fails the test after `limit` of virtual time.
    void advanceUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto start = test_->clock().runTime();
        while (!done()) {
            ASSERT_LT(test_->clock().runTime() - start, limit) << "timed out";
            test_->runtime().frameLoop().advanceFrames(1);
        }
    }
    void toTitle() {
        advanceUntil([this] { return main().currentFrame() == 22 || main().currentFrame() == 23; });
    }

    GameHost& host() { return *host_; }
    MainStage& main() { return *host_->mainStage(); }
    rt::Stage& stage() { return *host_->stage(); }
    std::shared_ptr<rt::DisplayObject> at(const std::string& path) { return rt::findByPath(main(), path); }
    void tap(const std::string& path) {
        auto object = at(path);
        ASSERT_TRUE(object) << path;
        const auto b = object->getBounds(nullptr);
        host_->input().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        host_->input().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }

private:
    std::unique_ptr<rt::testing::TestRuntime> test_;
    std::unique_ptr<GameHost> host_;
};

} // namespace game::testing
