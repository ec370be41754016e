#pragma once

#include "game/upgrade/UpgradeData.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rt {
class LocalStore;
} // namespace rt

namespace game {

/// The stored form of the upgrade levels: the local store "test.tessamire.UpgradeManager",
/// whose property `data` holds one number per stored type name and the array `data_lv20` of
/// doublings claimed, indexed by type number.
///
/// Reading never throws and never writes to disk. Earlier versions kept the tier-1 levels under
/// "ball", "sec" and "quality"; those move to "ball1", "sec1" and "quality1". A name of the wrong
/// type reads as 0, a `data` that is not an object as an empty record; in both cases the
/// original is kept in the store's property UNREADABLE_PROPERTY, so the next write does not lose
/// it. Amounts survive whatever their value (see SaveRecord::encodeNumber).
class UpgradeRecord final {
public:
    UpgradeRecord() = delete;

    static constexpr const char* STORE_NAME = "test.tessamire.UpgradeManager";
    static constexpr const char* STORE_PROPERTY = "data";
    static constexpr const char* UNREADABLE_PROPERTY = "data_unreadable";
    static constexpr const char* LV20_KEY = "data_lv20";

    /// The stored names in their order: the 45 regular types in unlock order, "sec_rate",
    /// "super_key", then the key shop's five.
    static const std::vector<std::uint32_t>& storedTypes();

    /// The levels of the revision the save record had when the store was written, with that
    /// revision (see SaveRevision).
    static constexpr const char* COMMITTED_PROPERTY = "committed";

    /// Fills `data` and `lv20` from the store (both start from zero). The key type and
    /// "super_sec" are not stored and read 0. Migrates the earlier names in the live store
    /// object only. When the store is of a later revision than `recordRevision` (the save
    /// record's) and holds the levels of that revision, those are read: the stores were written
    /// one after the other and the record's moment is the one both have.
    static void read(rt::LocalStore& store, UpgradeData& data, std::vector<std::int32_t>& lv20,
                     std::uint64_t recordRevision);

    /// The object stored under STORE_PROPERTY for these levels.
    static nlohmann::json toJson(const UpgradeData& data, const std::vector<std::int32_t>& lv20);

    /// Replaces the store's levels with `levels` (a toJson object) of `revision`, keeps
    /// `committedLevels` of `committedRevision` beside them, and flushes the store to disk.
    /// False when the flush failed.
    static bool write(rt::LocalStore& store, const nlohmann::json& levels, std::uint64_t revision,
                      const nlohmann::json& committedLevels, std::uint64_t committedRevision);

private:
    /// Puts the levels of the record's revision in place when the store holds a later one.
    static void settle(nlohmann::json& root, std::uint64_t recordRevision);
    static void keepAside(nlohmann::json& root, const nlohmann::json& original);
};

} // namespace game
