#pragma once

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/ui/GoldCounter.h"
#include "game/ui/IncomeTexts.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/DisplayObject.h"
#include "runtime/FrameLoop.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/StoreRegistry.h"
#include "runtime/TextField.h"
#include "runtime/Timeline.h"
#include "tests/runtime/RuntimeFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game::testing {

/// A headless game core over a temp data folder: a runtime on a virtual clock, a main stage
/// holding the lemon counter's instances, the save store, the currencies and the upgrade levels.
/// `restart()` ends the run and starts a new one on the same folder, as a relaunch does.
class GameCoreFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    void start() {
        runtime_ = std::make_unique<rt::Runtime>(rt::testing::TestRuntime::defaults(folder_.path()));
        run_ = std::make_unique<Framework>();
        run_->root = makeMainStage();
        run_->data = std::make_shared<GameData>();
        UpgradeManager::init();
        // The views of the currencies and the income, as the hub's start-up makes them.
        run_->slot<GoldCounter>();
        run_->slot<IncomeTexts>();
    }
    void stop() {
        run_.reset();
        runtime_.reset();
    }
    void restart() {
        stop();
        start();
    }

    /// Runs virtual time forward: every timer, frame and tween in the span.
    void advance(std::chrono::milliseconds span) { runtime_->frameLoop().advance(span); }
    rt::Runtime& runtime() { return *runtime_; }

    GameData& gameData() { return *Framework::current().data; }
    SaveRecord& record() { return Framework::current().data->memoryLoad(); }
    GoldManager& gold() { return *GoldManager::getInstance(); }
    GoldCounter& counter() { return Framework::current().slot<GoldCounter>(); }

    std::shared_ptr<rt::TextField> text(const char* name) const {
        return std::dynamic_pointer_cast<rt::TextField>(Framework::current().root->getChildByName(name));
    }
    std::shared_ptr<rt::MovieClip> viewBG() const {
        return std::dynamic_pointer_cast<rt::MovieClip>(Framework::current().root->getChildByName("viewBG"));
    }

    std::filesystem::path storeFile(const std::string& name = GameData::STORE_NAME) const {
        return folder_.path() / rt::StoreRegistry::fileNameFor(name);
    }
    /// What the disk holds for a store, read apart from the running game once the writes
    /// handed over so far have landed; nothing without a file.
    std::optional<nlohmann::json> onDisk(const std::string& name) const {
        runtime_->stores().waitUntilWritten();
        std::ifstream in(storeFile(name));
        if (!in)
            return std::nullopt;
        return nlohmann::json::parse(in, nullptr, false);
    }
    /// The record as the disk holds it, read apart from the running game.
    std::optional<nlohmann::json> recordOnDisk() const {
        auto store = onDisk(GameData::STORE_NAME);
        if (!store || !store->is_object() || !store->contains(GameData::STORE_PROPERTY))
            return std::nullopt;
        return (*store)[GameData::STORE_PROPERTY];
    }
    const std::filesystem::path& dataFolder() const { return folder_.path(); }
    /// Puts a store file on disk as an earlier run (or a hand edit) left it; read at the next
    /// `restart()`.
    void writeStoreText(const std::string& text) const {
        std::ofstream out(storeFile(), std::ios::trunc | std::ios::binary);
        out << text;
    }
    /// Files of the data folder kept aside as unreadable.
    int filesKeptAside() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            n += entry.path().filename().string().find(".unreadable") != std::string::npos;
        return n;
    }

private:
    static std::shared_ptr<rt::MovieClip> makeMainStage() {
        auto root = std::make_shared<rt::MovieClip>();
        for (const char* name : {"tf_gold", "tf_gold_short", "tf_gold_sub"}) {
            auto field = std::make_shared<rt::TextField>();
            field->setName(name);
            root->addChild(field);
        }
        auto icon = std::make_shared<rt::Sprite>();
        icon->setName("icon_gold");
        root->addChild(icon);
        rt::Timeline::Definition frames;
        frames.totalFrames = 2;
        frames.labels = {{"first", 2}};
        auto bg = std::make_shared<rt::MovieClip>();
        bg->setTimeline(std::make_shared<const rt::Timeline>(std::move(frames)));
        bg->setName("viewBG");
        root->addChild(bg);
        return root;
    }

    rt::testing::TempFolder folder_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<Framework> run_;
};

} // namespace game::testing
