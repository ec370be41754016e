#pragma once

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/upgrade/UpgradeRecord.h"
#include "runtime/FrameLoop.h"
#include "runtime/Runtime.h"
#include "runtime/StoreRegistry.h"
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

/// A headless game core for the upgrade economy: a runtime on a virtual clock over a temp data
/// folder, the save store and the currencies, and the upgrade levels read from that folder.
/// `restart()` ends the run and starts a new one on the same folder, as a relaunch does.
class UpgradeFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    void start() {
        runtime_ = std::make_unique<rt::Runtime>(rt::testing::TestRuntime::defaults(folder_.path()));
        Framework::data = std::make_shared<GameData>();
        GoldManager::resetInstance();
        UpgradeManager::init();
    }
    void stop() {
        GoldManager::resetInstance();
        Framework::data.reset();
        runtime_.reset();
    }
    void restart() {
        stop();
        start();
    }

    void advance(std::chrono::milliseconds span) { runtime_->frameLoop().advance(span); }

    GameData& gameData() { return *Framework::data; }
    GoldManager& gold() { return *GoldManager::getInstance(); }
    void setStage(int stage) { gameData().clearSave(stage); }
    static void setLevel(std::uint32_t type, std::uint32_t level) {
        UpgradeManager::data.setLevel(type, level);
    }
    /// Gives every type before AR_TYPE position `count` one level: the player's level is `count`.
    static void reachPlayerLevel(std::uint32_t count) {
        for (std::uint32_t p = 0; p < count; ++p)
            setLevel(UpgradeManager::AR_TYPE[p], 1);
    }

    std::filesystem::path storeFile(const std::string& name) const {
        return folder_.path() / rt::StoreRegistry::fileNameFor(name);
    }
    /// What the disk holds for a store, read apart from the running game; nothing without a file.
    std::optional<nlohmann::json> onDisk(const std::string& name) const {
        std::ifstream in(storeFile(name));
        if (!in)
            return std::nullopt;
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::optional<nlohmann::json> levelsOnDisk() const {
        auto store = onDisk(UpgradeRecord::STORE_NAME);
        if (!store || !store->contains(UpgradeRecord::STORE_PROPERTY))
            return std::nullopt;
        return (*store)[UpgradeRecord::STORE_PROPERTY];
    }
    /// Puts a level store on disk as an earlier run (or a hand edit) left it; takes effect at
    /// the next `restart()`.
    void writeLevelStoreText(const std::string& text) const {
        std::ofstream out(storeFile(UpgradeRecord::STORE_NAME), std::ios::trunc);
        out << text;
    }
    void writeLevelRecord(const nlohmann::json& record) const {
        writeLevelStoreText(nlohmann::json{{UpgradeRecord::STORE_PROPERTY, record}}.dump());
    }

    const std::filesystem::path& dataFolder() const { return folder_.path(); }

private:
    rt::testing::TempFolder folder_;
    std::unique_ptr<rt::Runtime> runtime_;
};

} // namespace game::testing
