#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace game {

/// A named key-value store on the device for the small records that live outside the save
/// record (the analytics once-list, the double-earnings end time).
///
/// The store itself belongs to the runtime's store registry; this object only names it, so it
/// may be kept for the whole run (also in statics) and always reaches the store of the runtime
/// installed now.
class SharedMemory final {
public:
    explicit SharedMemory(std::string name);

    const std::string& name() const { return name_; }

    /// The store's live data object (a JSON object). Changes are in the store at once and reach
    /// the disk with the next `save` of the same store.
    nlohmann::json& load();
    /// Copies every key of `o` into the data object (overwriting keys of the same name, leaving
    /// the others) and writes the store to disk. A non-object `o` copies nothing. False when
    /// the write failed (the store logs why).
    bool save(const nlohmann::json& o);

private:
    std::string name_;
};

} // namespace game
