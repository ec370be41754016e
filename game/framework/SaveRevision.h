#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace game {

/// The revision of the last purchase written, carried at the top of both the save record's
/// store and the level store.
///
/// A purchase changes both stores, and two files cannot be replaced in one step: the level
/// store is written first, with the new revision and, beside the new levels, the levels of the
/// revision the record on disk still has; the record follows with the new revision. A restart
/// that finds the level store a revision ahead (a kill between the two replacements) takes the
/// levels of the record's revision, so lemons and levels always come from one moment. Stores of
/// earlier versions carry no revision and read as revision 0.
class SaveRevision final {
public:
    SaveRevision() = delete;

    static constexpr const char* PROPERTY = "revision";

    /// The revision a store's top-level object carries; 0 when it has none that reads.
    static std::uint64_t of(const nlohmann::json& store);
    static void stamp(nlohmann::json& store, std::uint64_t revision);
};

} // namespace game
