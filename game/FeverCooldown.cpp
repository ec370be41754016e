/*
 * Computes the wait before the next fever from the day's count and the last start, and corrects
 * the saved start when the clock jumps. check reports what changed; start records a new fever and
 * leaves saving to the caller.
 */
#include "game/FeverCooldown.h"

#include "game/SaveRecord.h"

#include <algorithm>

namespace game {

double FeverCooldown::cooldownMs(double count) {
    const auto last = static_cast<double>(AR_FEVER_TIMER.size() - 1);
    // Counts past the table use its last entry: 9 becomes index 6, so 240 minutes or 14,400,000
    // ms.
    const auto index = static_cast<std::size_t>(std::clamp(count, 0.0, last));
    return AR_FEVER_TIMER[index] * 60'000;
}

double FeverCooldown::todayCount(SaveRecord& record, bool serverKnown, int dayOfMonth, bool& save) {
    if (!serverKnown)
        return COUNT_WITHOUT_SERVER;
    if (!record.fever_date || *record.fever_date != dayOfMonth) {
        record.fever_date = dayOfMonth;
        record.fever_count = 0;
        save = true;
    }
    return record.fever_count;
}

FeverCooldown::Check FeverCooldown::check(SaveRecord& record, double now, bool serverKnown, int dayOfMonth) {
    Check result;
    const double cooldown = cooldownMs(todayCount(record, serverKnown, dayOfMonth, result.save));
    // A clock that went back would otherwise make the wait longer or shorter at will: the whole
    // wait starts again from the new time.
    if (lastSeen_ && *lastSeen_ > now) {
        record.time_fever = now;
        result.save = true;
        result.event = TIME_ABUSING_BACK;
    }
    lastSeen_ = now;
    // A start further ahead than a whole cooldown is moved back by exactly one, so the wait below
    // comes out as 0.
    if (record.time_fever && *record.time_fever - now > cooldown) {
        record.time_fever = now - cooldown;
        result.save = true;
        result.event = TIME_ABUSING_AHEAD;
    }
    if (!record.time_fever || *record.time_fever == 0)
        result.needMs = 0;
    else
        result.needMs = cooldown - (now - *record.time_fever);
    return result;
}

void FeverCooldown::start(SaveRecord& record, double now, bool serverKnown, int dayOfMonth) {
    bool save = false;
    // Restarts the count on a new day before adding, so that day's first fever counts as 1.
    todayCount(record, serverKnown, dayOfMonth, save);
    record.fever_count += 1;
    record.time_fever = now;
}

} // namespace game
