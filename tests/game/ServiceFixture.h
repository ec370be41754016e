#pragma once

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameClasses.h"
#include "game/framework/GameData.h"
#include "game/media/SoundMaster.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/GameAssets.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "runtime/FrameLoop.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/VirtualClock.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/net/FakeTransport.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/RecordingUrlOpener.h"
#include "runtime/services/RecordingAdNetwork.h"
#include "runtime/services/RecordingAnalytics.h"
#include "runtime/services/ServiceRegistry.h"
#include "tests/runtime/TempFolder.h"
#include "tests/runtime/TestRuntime.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {

/// The wrappers of the outside services on a headless runtime over a temp data folder: a
/// virtual clock, the settings shipped with the game, the recording stand-ins of the phone's
/// services and a FakeTransport that the test answers. `withStage()` adds a platform stage with
/// a bare main stage (Framework::current().root) and the game's symbol library; `withSaveStore()` adds the
/// save store (Framework::current().data). `restart()` ends the run and starts one on the same folder, as
/// a relaunch does.
class ServiceFixture : public ::testing::Test {
protected:
    using ms = std::chrono::milliseconds;

    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    /// Applied to the options of every start; set it before `restart()` (or in a derived SetUp).
    std::function<void(rt::RuntimeOptions&)> adjust;

    void start() {
        auto options = rt::testing::TestRuntime::defaults(folder_.path());
        options.settingsDefaults = std::filesystem::path(QUILLFEN_ASSET_DIR) / "settings.json";
        if (adjust)
            adjust(options);
        runtime_ = std::make_unique<rt::Runtime>(std::move(options));
        run_ = std::make_unique<Framework>();
        FirebaseManager::init(nullptr);
    }
    void stop() {
        // The run ends while the runtime still stands, with its display tree: what the run
        // made goes with it.
        if (stage_)
            stage_->removeChildren();
        run_.reset();
        library_.reset();
        stage_.reset();
        runtime_.reset();
    }
    void restart() {
        stop();
        start();
    }

    void withStage(int width = 640, int height = 960) {
        stage_ = std::make_shared<rt::Stage>(width, height);
        library_ = std::make_shared<rt::SymbolLibrary>();
        library_->setRoot("generated", GameAssets::generated());
        registerGameClasses(*library_);
        library_->load(GameAssets::file("library"));
        LinkageManager::setLibrary(library_);
        Framework::current().root = std::make_shared<rt::MovieClip>();
        stage_->addChild(Framework::current().root);
    }
    void withSaveStore() { Framework::current().data = std::make_shared<GameData>(); }

    /// A press and release at the centre of `target`, through the stage's hit testing.
    void tap(const rt::DisplayObject& target) {
        const auto bounds = target.getBounds(nullptr);
        stage_->pointerDown(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        stage_->pointerUp(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

    rt::Runtime& runtime() { return *runtime_; }
    rt::VirtualClock& clock() { return *runtime_->virtualClock(); }
    const std::shared_ptr<rt::Stage>& stage() const { return stage_; }
    std::chrono::milliseconds deviceNow() { return runtime_->clock().deviceTime(); }

    /// Runs every timer, frame and tween in the span.
    void advance(std::chrono::milliseconds span) { runtime_->frameLoop().advance(span); }
    /// One frame: service reports of a later turn and web answers (delivered after a frame) get
    /// through.
    void settle() { runtime_->frameLoop().advanceFrames(1); }

    rt::FakeTransport& transport() { return static_cast<rt::FakeTransport&>(runtime_->http().transport()); }
    /// Answers the oldest waiting request and lets the answer through.
    void reply(const std::string& body, int status = 200) {
        ASSERT_TRUE(transport().replyOldest(status, body)) << "no request is waiting";
        settle();
    }
    void fail() {
        ASSERT_TRUE(transport().failOldest("unreachable")) << "no request is waiting";
        settle();
    }
    std::size_t waiting() const {
        return static_cast<rt::FakeTransport&>(runtime_->http().transport()).waiting().size();
    }

    std::shared_ptr<rt::RecordingAdNetwork> ads() {
        return std::dynamic_pointer_cast<rt::RecordingAdNetwork>(runtime_->services().ads());
    }
    const std::vector<std::string>& opened() {
        return static_cast<rt::RecordingUrlOpener&>(runtime_->urlOpener()).opened();
    }
    /// How many times the analytics event `name` was reported.
    std::size_t logged(const std::string& name) {
        auto analytics = std::dynamic_pointer_cast<rt::RecordingAnalytics>(runtime_->services().analytics());
        const auto& events = analytics->events();
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }
    /// How many times the library sound `name` was started.
    std::size_t played(const std::string& name) {
        auto& sound = static_cast<rt::RecordingSoundSystem&>(runtime_->sound());
        const auto& plays = sound.plays();
        return static_cast<std::size_t>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.name == name; }));
    }

private:
    rt::testing::TempFolder folder_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<Framework> run_;
    std::shared_ptr<rt::Stage> stage_;
    /// The linkage manager holds the library weakly.
    std::shared_ptr<rt::SymbolLibrary> library_;
};

} // namespace game::testing
