/*
 * Reads and merges small records in a named store, looking the store up by name on each call
 * instead of keeping a reference to it.
 */
#include "game/utils/SharedMemory.h"

#include "runtime/LocalStore.h"
#include "runtime/Runtime.h"
#include "runtime/StoreRegistry.h"

namespace game {

SharedMemory::SharedMemory(std::string name) : name_(std::move(name)) {
    rt::Runtime::current().stores().open(name_);
}

nlohmann::json& SharedMemory::load() {
    return rt::Runtime::current().stores().open(name_).data();
}

bool SharedMemory::save(const nlohmann::json& o) {
    rt::LocalStore& store = rt::Runtime::current().stores().open(name_);
    if (!store.data().is_object())
        store.data() = nlohmann::json::object();
    // The merge is one level deep: saving {"a":{"y":2}} over {"a":{"x":1}} leaves {"a":{"y":2}}.
    if (o.is_object()) {
        for (const auto& [key, value] : o.items())
            store.data()[key] = value;
    }
    return store.flush();
}

} // namespace game
