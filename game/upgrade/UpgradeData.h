#pragma once

#include <array>
#include <cstdint>

namespace game {

/// The level record of the upgrade economy: one level per named upgrade type, and the bought
/// per-second addition `sec_rate`. The one instance is `UpgradeManager::data`; the levels
/// survive a restart through `UpgradeRecord`.
///
/// Levels are addressed by type number (the `UpgradeManager::TYPE_` constants). Numbers that
/// name no field read as 0 and ignore writes.
class UpgradeData final {
public:
    /// Whether the type number names a level field (the 45 regular types, the key type and the
    /// seven super types; `TYPE_SEC_RATE` is an amount, not a level).
    static bool hasLevel(std::uint32_t type);

    std::uint32_t level(std::uint32_t type) const;
    void setLevel(std::uint32_t type, std::uint32_t level);

    /// Every regular level of tiers 1 to 15 and `sec_rate` to 0; the key type and the super
    /// levels stay.
    void reset();
    /// The key type and the seven super levels to 0; the regular levels and `sec_rate` stay.
    void superReset();

    /// Lemons per second bought with gems; added to the per-second total.
    double sec_rate = 0;

private:
    // Regular types and the key type are numbered 0 to 45, the super types 100 to 106.
    static constexpr std::uint32_t kRegularCount = 46;
    static constexpr std::uint32_t kKeyType = 3;
    static constexpr std::uint32_t kFirstSuper = 100;
    static constexpr std::uint32_t kSuperCount = 7;

    std::array<std::uint32_t, kRegularCount> regular_{};
    std::array<std::uint32_t, kSuperCount> super_{};
};

} // namespace game
