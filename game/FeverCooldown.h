#pragma once

#include <array>
#include <optional>

namespace game {

class SaveRecord;

/// The rules of the fever cooldown, on the save record's `time_fever`, `fever_count` and
/// `fever_date`: the wait grows with the fevers started on the same day of the month (by the
/// server clock), and a clock moved back or a start stamped in the future cannot stretch it.
///
/// It only decides: the caller saves the record and logs the named event when told to. One
/// instance per run, since a clock that went back is told by the previous check of the run.
class FeverCooldown final {
public:
    /// Minutes of wait by the fevers started today (the last entry for 6 and more).
    static constexpr std::array<double, 7> AR_FEVER_TIMER{3, 3, 5, 10, 15, 60, 240};
    /// Without a server answer in the run the day's count reads as this.
    static constexpr double COUNT_WITHOUT_SERVER = 3;
    static constexpr const char* TIME_ABUSING_BACK = "TimeAbusing1";
    static constexpr const char* TIME_ABUSING_AHEAD = "TimeAbusing2";

    struct Check {
        /// Milliseconds until fever time is ready; 0 or less: ready.
        double needMs = 0;
        /// The record changed and must be written.
        bool save = false;
        /// An analytics event to log, or null.
        const char* event = nullptr;
    };

    /// The wait for `count` fevers started today, in milliseconds.
    static double cooldownMs(double count);
    /// Today's count: with the server clock known, a new day of the month restarts it (the
    /// record is changed and `save` set).
    static double todayCount(SaveRecord& record, bool serverKnown, int dayOfMonth, bool& save);

    /// The check behind every read of the time left, at server time `now`.
    Check check(SaveRecord& record, double now, bool serverKnown, int dayOfMonth);
    /// A start of fever time at `now`: one more fever today, counted from now.
    static void start(SaveRecord& record, double now, bool serverKnown, int dayOfMonth);

private:
    std::optional<double> lastSeen_;
};

} // namespace game
