#pragma once

#include "game/upgrade/UpgradeData.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

/// The upgrade economy: the numbered upgrade types and their order lists, the price and value
/// table, the level record and its store, and every rule on them (values, prices, family
/// totals, purchases in lemons, keys and gems, the every-20-levels doubling, the escape reset)
/// plus the three income texts of the main stage. A static class: its state lives for the run.
///
/// Every amount is a double. Type numbers are the `TYPE_` constants; a number that names no
/// type reads as level 0 and every purchase of it is refused.
class UpgradeManager final {
public:
    struct Config {
        /// Price of the first level in lemons.
        double pay;
        /// Base value per level of tiers 2 to 15; -1 for tier 1, which has formulas of its own.
        double value;
    };

    // The three families of 15 tiers: ball (lemons per tap), sec (per second), quality (per can).
    static constexpr std::uint32_t TYPE_QUALITY1 = 0;
    static constexpr std::uint32_t TYPE_BALL1 = 1;
    static constexpr std::uint32_t TYPE_SEC1 = 2;
    static constexpr std::uint32_t TYPE_BALL2 = 4;
    static constexpr std::uint32_t TYPE_SEC2 = 5;
    static constexpr std::uint32_t TYPE_QUALITY2 = 6;
    static constexpr std::uint32_t TYPE_BALL3 = 7;
    static constexpr std::uint32_t TYPE_SEC3 = 8;
    static constexpr std::uint32_t TYPE_QUALITY3 = 9;
    static constexpr std::uint32_t TYPE_BALL4 = 10;
    static constexpr std::uint32_t TYPE_SEC4 = 11;
    static constexpr std::uint32_t TYPE_QUALITY4 = 12;
    static constexpr std::uint32_t TYPE_BALL5 = 13;
    static constexpr std::uint32_t TYPE_SEC5 = 14;
    static constexpr std::uint32_t TYPE_QUALITY5 = 15;
    static constexpr std::uint32_t TYPE_BALL6 = 16;
    static constexpr std::uint32_t TYPE_SEC6 = 17;
    static constexpr std::uint32_t TYPE_QUALITY6 = 18;
    static constexpr std::uint32_t TYPE_BALL7 = 19;
    static constexpr std::uint32_t TYPE_SEC7 = 20;
    static constexpr std::uint32_t TYPE_QUALITY7 = 21;
    static constexpr std::uint32_t TYPE_BALL8 = 22;
    static constexpr std::uint32_t TYPE_SEC8 = 23;
    static constexpr std::uint32_t TYPE_QUALITY8 = 24;
    static constexpr std::uint32_t TYPE_BALL9 = 25;
    static constexpr std::uint32_t TYPE_SEC9 = 26;
    static constexpr std::uint32_t TYPE_QUALITY9 = 27;
    static constexpr std::uint32_t TYPE_BALL10 = 28;
    static constexpr std::uint32_t TYPE_SEC10 = 29;
    static constexpr std::uint32_t TYPE_QUALITY10 = 30;
    static constexpr std::uint32_t TYPE_BALL11 = 31;
    static constexpr std::uint32_t TYPE_SEC11 = 32;
    static constexpr std::uint32_t TYPE_QUALITY11 = 33;
    static constexpr std::uint32_t TYPE_BALL12 = 34;
    static constexpr std::uint32_t TYPE_SEC12 = 35;
    static constexpr std::uint32_t TYPE_QUALITY12 = 36;
    static constexpr std::uint32_t TYPE_BALL13 = 37;
    static constexpr std::uint32_t TYPE_SEC13 = 38;
    static constexpr std::uint32_t TYPE_QUALITY13 = 39;
    static constexpr std::uint32_t TYPE_BALL14 = 40;
    static constexpr std::uint32_t TYPE_SEC14 = 41;
    static constexpr std::uint32_t TYPE_QUALITY14 = 42;
    static constexpr std::uint32_t TYPE_BALL15 = 43;
    static constexpr std::uint32_t TYPE_SEC15 = 44;
    static constexpr std::uint32_t TYPE_QUALITY15 = 45;

    /// The first escape, bought for 999 lemons from the HUD escape button; never stored.
    static constexpr std::uint32_t TYPE_KEY = 3;
    /// A lasting addition to the per-second total, sold for gems by the gem shop.
    static constexpr std::uint32_t TYPE_SEC_RATE = 99;
    // The key shop's types, the gem shop's key bonus and one type no shop sells.
    static constexpr std::uint32_t TYPE_SUPER_AGG = 100;
    static constexpr std::uint32_t TYPE_SUPER_FACTORY = 101;
    static constexpr std::uint32_t TYPE_SUPER_SALE = 102;
    static constexpr std::uint32_t TYPE_SUPER_KEY = 103;
    static constexpr std::uint32_t TYPE_SUPER_BALL = 104;
    static constexpr std::uint32_t TYPE_SUPER_SEC = 105;
    static constexpr std::uint32_t TYPE_SUPER_PREMIUM = 106;

    /// Levels of one type that unlock one doubling of its value.
    static constexpr std::uint32_t SETTING_LV20 = 20;
    static constexpr std::size_t TYPE_COUNT = 45;

    /// The regular types in unlock and shop order; position p selects the `CONFIG` row, the
    /// family (p mod 3: 0 ball, 1 sec, 2 quality) and the tier (p / 3 + 1).
    static constexpr std::array<std::uint32_t, TYPE_COUNT> AR_TYPE = {
        TYPE_BALL1,  TYPE_SEC1,  TYPE_QUALITY1,  TYPE_BALL2,  TYPE_SEC2,  TYPE_QUALITY2,
        TYPE_BALL3,  TYPE_SEC3,  TYPE_QUALITY3,  TYPE_BALL4,  TYPE_SEC4,  TYPE_QUALITY4,
        TYPE_BALL5,  TYPE_SEC5,  TYPE_QUALITY5,  TYPE_BALL6,  TYPE_SEC6,  TYPE_QUALITY6,
        TYPE_BALL7,  TYPE_SEC7,  TYPE_QUALITY7,  TYPE_BALL8,  TYPE_SEC8,  TYPE_QUALITY8,
        TYPE_BALL9,  TYPE_SEC9,  TYPE_QUALITY9,  TYPE_BALL10, TYPE_SEC10, TYPE_QUALITY10,
        TYPE_BALL11, TYPE_SEC11, TYPE_QUALITY11, TYPE_BALL12, TYPE_SEC12, TYPE_QUALITY12,
        TYPE_BALL13, TYPE_SEC13, TYPE_QUALITY13, TYPE_BALL14, TYPE_SEC14, TYPE_QUALITY14,
        TYPE_BALL15, TYPE_SEC15, TYPE_QUALITY15};
    static constexpr std::array<std::uint32_t, 15> AR_TYPE_BALL = {
        TYPE_BALL1, TYPE_BALL2,  TYPE_BALL3,  TYPE_BALL4,  TYPE_BALL5,  TYPE_BALL6,  TYPE_BALL7, TYPE_BALL8,
        TYPE_BALL9, TYPE_BALL10, TYPE_BALL11, TYPE_BALL12, TYPE_BALL13, TYPE_BALL14, TYPE_BALL15};
    static constexpr std::array<std::uint32_t, 15> AR_TYPE_SEC = {
        TYPE_SEC1, TYPE_SEC2,  TYPE_SEC3,  TYPE_SEC4,  TYPE_SEC5,  TYPE_SEC6,  TYPE_SEC7, TYPE_SEC8,
        TYPE_SEC9, TYPE_SEC10, TYPE_SEC11, TYPE_SEC12, TYPE_SEC13, TYPE_SEC14, TYPE_SEC15};
    static constexpr std::array<std::uint32_t, 15> AR_TYPE_QUALITY = {
        TYPE_QUALITY1,  TYPE_QUALITY2,  TYPE_QUALITY3,  TYPE_QUALITY4,  TYPE_QUALITY5,
        TYPE_QUALITY6,  TYPE_QUALITY7,  TYPE_QUALITY8,  TYPE_QUALITY9,  TYPE_QUALITY10,
        TYPE_QUALITY11, TYPE_QUALITY12, TYPE_QUALITY13, TYPE_QUALITY14, TYPE_QUALITY15};
    /// The key shop's rows in order.
    static constexpr std::array<std::uint32_t, 5> AR_TYPE_SUPER = {
        TYPE_SUPER_AGG, TYPE_SUPER_FACTORY, TYPE_SUPER_SALE, TYPE_SUPER_BALL, TYPE_SUPER_PREMIUM};

    /// Price of the first level and base value of each regular type, by `AR_TYPE` position.
    static const std::array<Config, TYPE_COUNT> CONFIG;

    /// Sent on `dispatcher()` when the income totals may have changed: after each write of the
    /// levels and when `updateSec` is asked (the boost, a game start). The income texts follow it.
    static constexpr const char* CHANGE_INCOME = "changeIncome";

    /// The current run's upgrade state; the static interface below works on it.
    static UpgradeManager& current();
    UpgradeManager();
    ~UpgradeManager();
    UpgradeManager(const UpgradeManager&) = delete;
    UpgradeManager& operator=(const UpgradeManager&) = delete;

    /// The level record; filled by `init`, changed only by the operations below.
    static UpgradeData& data();
    /// Value doublings claimed, indexed by type number; a missing entry counts as 0.
    static std::vector<std::int32_t>& data_lv20();
    /// Sends rt::Event::CHANGE whenever a type gets its first level (the can pile follows it),
    /// and CHANGE_INCOME (the income texts follow it).
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// Reads the stored levels (moving the names of earlier versions). The hub calls it once at
    /// start-up before any level is read; it forgets a write still pending from before.
    static void init();

    /// The type's name: its key in the store ("ball1" … "quality15", "key", "sec_rate",
    /// "super_agg" …); empty for numbers that name no type.
    static std::string typeToString(std::uint32_t type);
    /// The type's level (for `TYPE_SEC_RATE` the bought amount); 0 for numbers without a name.
    static double getLevel(std::uint32_t type);
    static std::int32_t getLv20(std::uint32_t type);
    /// A copy of `AR_TYPE` the caller may change.
    static std::vector<std::uint32_t> getArrayTutori();

    /// The reset dialog's reset: every regular level, `sec_rate` and the doublings to 0, the
    /// level store cleared on disk until the next write, the can list of the save emptied.
    /// (The escape resets the same in memory but replaces the store in one write instead.)
    static void memoryReset();
    /// The key type and the super levels to 0 as well, then `memoryReset`.
    static void memorySuperReset();

    /// What one type contributes at a level (tier 1 has formulas of its own; other numbers give
    /// the level back).
    static double getValue(std::uint32_t type, std::uint32_t level);
    /// Lemon price of going from `level` to `level` + 1, after the key shop's sale.
    static double getPay(std::uint32_t type, std::uint32_t level);
    /// Price of the next super level, in keys (gems for `TYPE_SUPER_KEY`).
    static double getSuperPay(std::uint32_t type, std::uint32_t level);
    /// Effect of a super level, mostly in percent.
    static double getSuperValue(std::uint32_t type, std::uint32_t level);
    /// Lemons per tap (`TYPE_BALL1`), per second (`TYPE_SEC1`, with `sec_rate`) or per can
    /// (`TYPE_QUALITY1`), doubled while the double-earnings boost runs; 0 for other arguments.
    static double getTotalValue(std::uint32_t type);
    /// The same family total with the boost given instead of read.
    static double getTotalValue(std::uint32_t type, bool boosted);
    /// What a can pays and the per-can text shows: the per-can total, times five and raised by
    /// the premium key upgrade while the pet is premium.
    static double getCanValue();

    /// Buys the next level with lemons. `TYPE_SEC_RATE` takes no lemons (the gem shop has taken
    /// its gems): it adds the current per-second total to `sec_rate`.
    static bool upgrade(std::uint32_t type);
    /// Buys the next super level with keys (gems for `TYPE_SUPER_KEY`).
    static bool superUpgrade(std::uint32_t type);
    static bool superUpgradeAble(std::uint32_t type);
    /// Claims the next value doubling once the level has passed another 20.
    static bool upgrade20(std::uint32_t type);
    /// One free level after a rewarded video.
    static void adUpgrade(std::uint32_t type);
    /// Whether the lemons held buy the first type not yet owned.
    static bool upgradeAble();

    /// The player's level: the `AR_TYPE` position of the first type without a level, 45 when
    /// every type has one.
    static std::uint32_t getTutorial();
    static std::uint32_t getLimitEscape() { return kLimitEscape; }
    /// True from the player's level 20. On false the caller shows the lock notice with
    /// `escapeLockText()`.
    static bool checkEscape();
    /// The lock notice's text for an escape that is not open yet, the same in every language.
    static std::string escapeLockText();

    /// Announces CHANGE_INCOME: the income texts of the main stage refresh (they show nothing
    /// new while the progress stage is 0).
    static void updateSec();

    /// The prestige reset at the end of the key ending: pays the escape's keys, restarts the
    /// upgrades (the super levels stay) and counts the escape. Both the save record and the
    /// level store are written before it returns.
    static void escape();

    /// The levels as the store holds them (for the state report of headless runs).
    static nlohmann::json levelsJson();

    /// Writes a pending debounced change at once, so that the last purchase is never lost. Runs
    /// by itself when the main stage announces rt::Event::DEACTIVATE (hooked by `init` when
    /// `Framework::current().root` exists); the app's shutdown calls it.
    static void flushPending();

private:
    static constexpr std::uint32_t kLimitEscape = 20;

    /// Schedules the write of both stores 500 ms after the first change not yet written; later
    /// changes join that write instead of postponing it. In the background it writes at once.
    static void save();
    /// Writes the level store, then the save record, as one purchase revision (see
    /// SaveRevision). A failure keeps the change pending and tries again later.
    static bool writeNow();
    /// From before a purchase pays until its levels are written, the save record waits for them.
    static void holdRecord();
    /// Schedules the next write `delay` from now, unless one is scheduled already.
    static void scheduleWrite(std::chrono::milliseconds delay);

    UpgradeData data_;
    std::vector<std::int32_t> data_lv20_;
    std::shared_ptr<rt::EventDispatcher> dispatcher_ = std::make_shared<rt::EventDispatcher>();
    /// A change made but not written yet (also after a failed write).
    bool pending_ = false;
    /// The revision of the save record on disk, and the levels as of that revision.
    std::uint64_t committedRevision_ = 0;
    nlohmann::json committedLevels_;
    rt::ScheduledCall pendingWrite_;
    rt::ListenerHandle deactivate_;
};

} // namespace game
