/*
 * Keeps levels in two arrays and maps type numbers onto them: 0 to 45 index the regular array
 * directly and 100 to 106 the super array after subtracting 100, so type 103 is super_[3].
 */
#include "game/upgrade/UpgradeData.h"

namespace game {

bool UpgradeData::hasLevel(std::uint32_t type) {
    return type < kRegularCount || (type >= kFirstSuper && type < kFirstSuper + kSuperCount);
}

std::uint32_t UpgradeData::level(std::uint32_t type) const {
    if (type < kRegularCount)
        return regular_[type];
    if (type >= kFirstSuper && type - kFirstSuper < kSuperCount)
        return super_[type - kFirstSuper];
    return 0;
}

void UpgradeData::setLevel(std::uint32_t type, std::uint32_t level) {
    if (type < kRegularCount)
        regular_[type] = level;
    else if (type >= kFirstSuper && type - kFirstSuper < kSuperCount)
        super_[type - kFirstSuper] = level;
}

void UpgradeData::reset() {
    // The key level shares the regular array, so it is put back after the fill.
    const auto key = regular_[kKeyType];
    regular_.fill(0);
    regular_[kKeyType] = key;
    sec_rate = 0;
}

void UpgradeData::superReset() {
    regular_[kKeyType] = 0;
    super_.fill(0);
}

} // namespace game
