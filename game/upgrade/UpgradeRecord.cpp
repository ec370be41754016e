/*
 * Turns the upgrade levels and claimed doublings into JSON and back, and keeps the level store in
 * step with the separately written save record. On loading, `read` first has `settle` choose the
 * levels that belong to the save record's revision, then moves old names, parses each value and
 * caps the claims by the levels. On saving, `toJson` builds the levels and `write` stores them
 * with a revision stamp, adding the previously committed levels whenever the revision advances.
 * That extra copy is what `settle` falls back on when the store got ahead of the record.
 */
#include "game/upgrade/UpgradeRecord.h"

#include "game/SaveRecord.h"
#include "game/framework/SaveRevision.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/LocalStore.h"
#include "runtime/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game {

namespace {

// Claims are kept only for type numbers up to the last super type; a longer stored array is a
// hand edit and its tail means nothing.
constexpr std::size_t kLv20Slots = UpgradeManager::TYPE_SUPER_PREMIUM + 1;

// Pairs of old and present name; `read` moves these before it looks up any level.
constexpr std::pair<const char*, const char*> kEarlierNames[] = {
    {"ball", "ball1"},
    {"sec", "sec1"},
    {"quality", "quality1"},
};

/// A stored count: its whole part, at most `max`; nothing when the value is not a number.
template <class T> std::optional<T> readCount(const nlohmann::json& v) {
    if (!v.is_number())
        return std::nullopt;
    const double x = v.get<double>();
    // The negated test also catches NaN, so NaN, negatives and fractions below 1 all give 0.
    if (!(x >= 1))
        return T{0};
    // Capping comes before the cast because converting a double outside the target's range is
    // undefined behaviour. For `std::uint32_t`, 5e9 gives 4294967295, while 19.7 falls through and
    // gives 19.
    if (x >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(x);
}

} // namespace

// The one list both `read` and `toJson` walk, so what is written is also what is looked up: 45
// regular types, `sec_rate`, the super key and the five key shop types. It is built on the first
// call and then shared.
const std::vector<std::uint32_t>& UpgradeRecord::storedTypes() {
    static const std::vector<std::uint32_t> types = [] {
        std::vector<std::uint32_t> list(UpgradeManager::AR_TYPE.begin(), UpgradeManager::AR_TYPE.end());
        list.push_back(UpgradeManager::TYPE_SEC_RATE);
        list.push_back(UpgradeManager::TYPE_SUPER_KEY);
        list.insert(list.end(), UpgradeManager::AR_TYPE_SUPER.begin(), UpgradeManager::AR_TYPE_SUPER.end());
        return list;
    }();
    return types;
}

// The copy sits beside `STORE_PROPERTY`, so `write`, which replaces that property whole, leaves it
// in place.
void UpgradeRecord::keepAside(nlohmann::json& root, const nlohmann::json& original) {
    // The first unreadable original is the one worth keeping: later runs only see what this
    // run could make of it.
    if (!root.contains(UNREADABLE_PROPERTY))
        root[UNREADABLE_PROPERTY] = original;
}

// Must run before the levels are read, as it may swap them. With a save record at revision 7 and a
// store at 8 that carries the levels of 7, the purchase of revision 8 never reached the record, so
// the levels of 7 are restored and lemons and levels match again.
void UpgradeRecord::settle(nlohmann::json& root, std::uint64_t recordRevision) {
    const std::uint64_t revision = SaveRevision::of(root);
    // Revision 0: a store of an earlier version, or none at all; nothing to settle.
    if (revision == 0 || revision == recordRevision)
        return;
    const auto committed = root.find(COMMITTED_PROPERTY);
    if (revision > recordRevision && committed != root.end() &&
        SaveRevision::of(*committed) == recordRevision && committed->contains(STORE_PROPERTY)) {
        rt::Log::warning("upgrade levels: revision " + std::to_string(revision) +
                         " is ahead of the save record's " + std::to_string(recordRevision) +
                         "; reading the levels of the record's moment");
        nlohmann::json levels = std::move((*committed)[STORE_PROPERTY]);
        root[STORE_PROPERTY] = std::move(levels);
        root.erase(COMMITTED_PROPERTY);
        SaveRevision::stamp(root, recordRevision);
        return;
    }
    rt::Log::warning("upgrade levels: revision " + std::to_string(revision) +
                     " beside a save record of revision " + std::to_string(recordRevision) +
                     " and no levels of that moment; reading them as they are");
}

void UpgradeRecord::read(rt::LocalStore& store, UpgradeData& data, std::vector<std::int32_t>& lv20,
                         std::uint64_t recordRevision) {
    data = UpgradeData{};
    lv20.clear();

    auto& root = store.data();
    settle(root, recordRevision);
    // Indexing creates a missing property as null, so an absent record takes the same branch as a
    // null one.
    auto& record = root[STORE_PROPERTY];
    if (record.is_null()) {
        record = nlohmann::json::object();
    } else if (!record.is_object()) {
        rt::Log::warning("upgrade levels: stored record is not an object; kept aside, starting from zero");
        keepAside(root, record);
        record = nlohmann::json::object();
    }
    // Copied before the renaming below, so that what is kept aside is the record as it was found.
    const nlohmann::json original = record;
    bool unreadable = false;

    for (const auto& [earlier, present] : kEarlierNames) {
        const auto it = record.find(earlier);
        // An old name holding 0 is passed over, so it can't overwrite a level under the present
        // name. A moved one is set to null and isn't moved twice.
        if (it != record.end() && it->is_number() && it->get<double>() != 0) {
            record[present] = *it;
            record[earlier] = nullptr;
        }
    }

    for (const auto type : storedTypes()) {
        const auto name = UpgradeManager::typeToString(type);
        const auto it = record.find(name);
        if (it == record.end() || it->is_null())
            continue;
        // An amount rather than a count: it goes through the decoder that matches `encodeNumber`
        // in `toJson`, without the rounding down of `readCount`.
        if (type == UpgradeManager::TYPE_SEC_RATE) {
            if (const auto amount = SaveRecord::decodeNumber(*it))
                data.sec_rate = *amount;
            else
                unreadable = true;
            continue;
        }
        if (const auto level = readCount<std::uint32_t>(*it))
            data.setLevel(type, *level);
        else
            unreadable = true;
    }

    const auto claims = record.find(LV20_KEY);
    if (claims == record.end() || claims->is_null()) {
        record[LV20_KEY] = nlohmann::json::array();
    } else if (!claims->is_array()) {
        unreadable = true;
    } else {
        for (std::size_t i = 0; i < claims->size() && i < kLv20Slots; ++i) {
            const auto& entry = (*claims)[i];
            if (entry.is_null())
                continue;
            const auto count = readCount<std::int32_t>(entry);
            if (!count) {
                unreadable = true;
                continue;
            }
            if (*count != 0) {
                // Indexes rise, so this only ever grows the vector, filling skipped types with 0;
                // it ends at the last type with a claim.
                lv20.resize(i + 1, 0);
                lv20[i] = *count;
            }
        }
    }

    // No claim beyond what the type's level allows can be made in play; a hand-edited one would
    // double a level of 0 into NaN.
    for (std::size_t type = 0; type < lv20.size(); ++type) {
        // Needs the levels read above. Level 45 allows 45 / 20 = 2 doublings, so a stored 5
        // becomes 2. The comparison is made in 64 bits, which hold both operand ranges.
        const auto allowed = data.level(static_cast<std::uint32_t>(type)) / UpgradeManager::SETTING_LV20;
        lv20[type] = std::min<std::int64_t>(lv20[type], allowed);
    }

    if (unreadable) {
        rt::Log::warning("upgrade levels: some stored values are unreadable; kept aside, read as 0");
        keepAside(root, original);
    }
}

nlohmann::json UpgradeRecord::toJson(const UpgradeData& data, const std::vector<std::int32_t>& lv20) {
    auto record = nlohmann::json::object();
    for (const auto type : storedTypes()) {
        const auto name = UpgradeManager::typeToString(type);
        if (type == UpgradeManager::TYPE_SEC_RATE)
            record[name] = SaveRecord::encodeNumber(data.sec_rate);
        else
            record[name] = data.level(type);
    }
    auto claims = nlohmann::json::array();
    // Zeros become null instead of being dropped because the position is the type number: {0, 2,
    // 0, 1, 0} is stored as [null, 2, null, 1].
    for (const auto count : lv20)
        claims.push_back(count != 0 ? nlohmann::json(count) : nlohmann::json());
    // An unclaimed tail is as good as missing; trimming it keeps the stored array short.
    while (!claims.empty() && claims.back().is_null())
        claims.erase(claims.size() - 1);
    record[LV20_KEY] = std::move(claims);
    return record;
}

// `committedLevels` must be the levels as of `committedRevision`, since `settle` may later restore
// them. On failure the new content stays in the store's memory and false tells the caller to try
// again.
bool UpgradeRecord::write(rt::LocalStore& store, const nlohmann::json& levels, std::uint64_t revision,
                          const nlohmann::json& committedLevels, std::uint64_t committedRevision) {
    auto& root = store.data();
    root[STORE_PROPERTY] = levels;
    SaveRevision::stamp(root, revision);
    if (revision != committedRevision) {
        auto committed = nlohmann::json::object();
        committed[STORE_PROPERTY] = committedLevels;
        SaveRevision::stamp(committed, committedRevision);
        root[COMMITTED_PROPERTY] = std::move(committed);
    } else {
        // At an unchanged revision the save record already matches these levels, so a fallback
        // left from an earlier write is removed.
        root.erase(COMMITTED_PROPERTY);
    }
    if (store.flush())
        return true;
    rt::Log::warning("upgrade levels: writing the store failed; the levels stay in memory");
    return false;
}

} // namespace game
