#pragma once

#include "runtime/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

/// The three currencies: lemons (`gold`), keys and gems. Every change goes through the setters,
/// which write the save record, ask the save store to save and announce the change: the plain
/// event CHANGE_GOLD, and CHANGE_KEY / CHANGE_GEM as a ValueEvent whose value (std::int64_t) is
/// the change. It holds the escape's key formulas. It draws nothing: the lemon counter
/// (`GoldCounter`) and whoever else shows an amount listen to the announcements.
///
/// One instance for the run (`getInstance`, a slot of the current run). The counts are read
/// from the save record on first use; keys and gems are held in memory and in the record only
/// combined with GUARD.
class GoldManager final : public rt::EventDispatcher {
public:
    static constexpr const char* CHANGE_GOLD = "CHANGE_GOLD";
    static constexpr const char* CHANGE_KEY = "CHANGE_KEY";
    static constexpr const char* CHANGE_GEM = "CHANGE_GEM";

    /// Keys and gems are stored as count ^ GUARD. The sign bit is set, so no count of 0 or more
    /// is ever stored as 0 (which reads as "never written"). Never change it: every save ever
    /// written depends on it.
    static constexpr std::int32_t GUARD = static_cast<std::int32_t>(0x9E37'79B9u);
    static constexpr std::int32_t guard(std::int32_t v) { return v ^ GUARD; }

    /// The current run's instance.
    static std::shared_ptr<GoldManager> getInstance();

    GoldManager() = default;

    double gold();
    void setGold(double v);
    /// gold = gold + amount (a negative amount spends). An amount that is not a finite number is
    /// refused with a log line; a finite count that would overflow stops at the largest one.
    void addGold(double amount);

    std::int32_t key();
    /// Counts beyond the 32-bit range wrap.
    void setKey(std::int64_t v);
    /// The sum stops at the 64-bit limits instead of overflowing, then wraps as setKey does.
    void addKey(std::int64_t amount);

    std::int32_t gem();
    void setGem(std::int64_t v);
    /// Grants and spends: the sum stops at the ends of the 32-bit range instead of wrapping, so
    /// a huge grant cannot turn into a debt.
    void addGem(std::int64_t amount);

    /// The last key change (new count − old count).
    std::int64_t gotKeys() const { return gotKeys_; }
    /// The lemons before the last change (what a counter counts up from).
    double previousGold() const { return previous_; }

    /// Keys of an escape at `t` opened upgrade types: t × (t + 1) / 2 + 2 × t.
    static double getReturnKey(std::uint32_t t);
    /// getReturnKey(t) with the key bonus of the key upgrade.
    static std::int32_t getTotalKey2(std::int32_t t);
    /// getTotalKey2 at the player's level: what an escape now pays before any doubling.
    static std::int32_t getTotalKey();

    /// Lemons, gems and keys to 0 (each saved and announced).
    void reset();

    /// The counter's long form: the whole part with a comma between groups of three digits
    /// ("1,234,567"); empty below 1.
    static std::string longForm(double v);
    /// The font size of `tf_gold` for a long text of `length` characters.
    static int longFontSize(std::size_t length);
    /// The counter's fraction text: the fraction of the next lemon in whole percent ("50%").
    static std::string fractionText(double v);

private:
    void changed(const char* type, std::int64_t change);

    double gold_ = -1;
    bool goldLoaded_ = false;
    std::int32_t key_ = 0;
    bool keyLoaded_ = false;
    std::int32_t gem_ = 0;
    bool gemLoaded_ = false;
    std::int64_t gotKeys_ = 0;
    double previous_ = 0;
};

} // namespace game
