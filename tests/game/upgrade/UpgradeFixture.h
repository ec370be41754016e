#pragma once

#include "game/upgrade/UpgradeManager.h"
#include "game/upgrade/UpgradeRecord.h"
#include "tests/game/GameCoreFixture.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game::testing {

/// The game core for the upgrade economy (GameCoreFixture: a runtime on a virtual clock over a
/// temp data folder, the save store, the currencies and the upgrade levels read from that
/// folder), with the levels set and read directly.
class UpgradeFixture : public GameCoreFixture {
protected:
    void setStage(int stage) { gameData().clearSave(stage); }
    static void setLevel(std::uint32_t type, std::uint32_t level) {
        UpgradeManager::data().setLevel(type, level);
    }
    /// Gives every type before AR_TYPE position `count` one level: the player's level is `count`.
    static void reachPlayerLevel(std::uint32_t count) {
        for (std::uint32_t p = 0; p < count; ++p)
            setLevel(UpgradeManager::AR_TYPE[p], 1);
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
};

} // namespace game::testing
