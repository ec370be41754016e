#pragma once

#include <string>

namespace game {

class SaveRecord;

/// The lemon bonus's one-hour cooldown and its daily count, on the save record's
/// `time_ad_gold` (server time of the last bonus), `time_ad_gold_offline` (what was left at
/// the last checkpoint, for runs without a server answer), `ad_count_daily` and
/// `ad_time_prev` (the day key of that count).
///
/// It only decides: the caller writes the record when told to. One instance per run, since the
/// offline countdown keeps its checkpoint on the run's clock.
class ADGoldManager final {
public:
    static constexpr double MAX_COUNT = 5;
    static constexpr double NEED_TIME = 60 * 60 * 1000;
    /// The offline value is renewed when more than this has passed since the last checkpoint.
    static constexpr double CHECKPOINT_MS = 10'000;

    struct Check {
        /// Milliseconds until the next bonus; 0 or less: allowed (it may be far below 0).
        double leftMs = 0;
        bool save = false;
    };

    /// The run's manager.
    static ADGoldManager& current();
    /// The time left now, on the run's record, clocks and server clock; writes the record when
    /// the rules changed it.
    static double needTime();
    /// The hour starts now: `time_ad_gold` becomes the server time, and the record is written.
    static void saveTime();
    /// The day key of the server clock's date in the device's time zone.
    static double todayKey();

    /// (month 1..12) × 100 + day of the month: 1 March is 301.
    static double dayKey(int month, int day);

    /// The time left at run time `runNow` (ms since start), with the server time `serverNow`
    /// when the server clock is known in this run.
    Check getNeedTime(SaveRecord& record, double runNow, bool serverKnown, double serverNow);

    /// The day's count for day key `key`: a new key restarts it at 0 (and sets `save`).
    static double dayCount(SaveRecord& record, double key, bool& save);
    /// The button's text for the next bonus, n = the day's count + 1: "1 Time", "2 Times" …,
    /// "Next Day" once the day's bonuses are used.
    static std::string countText(double n);

private:
    /// The run-time checkpoint of the offline countdown; 0 until the first check.
    double time_tmp_ = 0;
};

} // namespace game
