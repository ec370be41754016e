#pragma once

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameClasses.h"
#include "game/framework/GameData.h"
#include "game/utils/GameAssets.h"
#include "game/utils/LinkageManager.h"
#include "runtime/FrameLoop.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "tests/runtime/TestRuntime.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace game::testing {

/// The game's effects on a stage without the game around them: a runtime on a virtual clock, a
/// 640 x 960 stage, the shipped symbol library with the game's classes bound, a bare main stage
/// as Framework::current().root and the save store. Frames broadcast ENTER_FRAME and move the timelines as
/// the game host does.
class EffectStageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_ = std::make_unique<rt::testing::TestRuntime>();
        run_ = std::make_unique<Framework>();
        stage_ = std::make_shared<rt::Stage>(640, 960);
        library_ = std::make_shared<rt::SymbolLibrary>();
        library_->setRoot("generated", GameAssets::generated());
        registerGameClasses(*library_);
        ASSERT_TRUE(library_->load(GameAssets::file("library")));
        LinkageManager::setLibrary(library_);
        Framework::current().root = std::make_shared<rt::MovieClip>();
        stage_->addChild(Framework::current().root);
        Framework::current().data = std::make_shared<GameData>();
        std::weak_ptr<rt::Stage> weak = stage_;
        hook_ = test_->runtime().frameLoop().hook(rt::FramePhase::DisplayList, [weak] {
            if (auto s = weak.lock())
                s->broadcastEnterFrame();
            rt::MovieClip::advanceTimelines();
        });
    }
    void TearDown() override {
        hook_.reset();
        stage_->removeChildren();
        run_.reset();
        library_.reset();
        stage_.reset();
        test_.reset();
    }

    void advance(std::chrono::milliseconds span) { test_->advance(span); }
    void frames(std::uint64_t n) { test_->runtime().frameLoop().advanceFrames(n); }
    rt::testing::TestRuntime& test() { return *test_; }
    rt::Stage& stage() { return *stage_; }
    rt::SymbolLibrary& library() { return *library_; }
    rt::MovieClip& root() { return *Framework::current().root; }
    GameData& data() { return *Framework::current().data; }

private:
    std::unique_ptr<rt::testing::TestRuntime> test_;
    std::unique_ptr<Framework> run_;
    std::shared_ptr<rt::Stage> stage_;
    std::shared_ptr<rt::SymbolLibrary> library_;
    rt::FrameHookHandle hook_;
};

} // namespace game::testing
