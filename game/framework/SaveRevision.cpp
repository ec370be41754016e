/*
 * Reads and writes one revision number; a missing, negative or non-integer value reads as 0, and
 * stamping a non-object does nothing.
 */
#include "game/framework/SaveRevision.h"

namespace game {

std::uint64_t SaveRevision::of(const nlohmann::json& store) {
    if (!store.is_object())
        return 0;
    const auto it = store.find(PROPERTY);
    return it != store.end() && it->is_number_unsigned() ? it->get<std::uint64_t>() : 0;
}

void SaveRevision::stamp(nlohmann::json& store, std::uint64_t revision) {
    if (store.is_object())
        store[PROPERTY] = revision;
}

} // namespace game
