/*
 * Works out how long until the next timed bonus and keeps the day's bonus count on the save
 * record. needTime passes the record and both clocks to getNeedTime, then writes the record only
 * if that asks for it. A known server clock measures the wait from the saved stamp; without it, a
 * saved remainder counts down on run time and is renewed at checkpoints.
 */
#include "game/ADGoldManager.h"

#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/TimeSync.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"

#include <chrono>
#include <cstdint>

namespace game {

ADGoldManager& ADGoldManager::current() {
    return Framework::current().slot<ADGoldManager>();
}

double ADGoldManager::needTime() {
    if (!Framework::current().data)
        return 0;
    const double runNow = static_cast<double>(rt::Runtime::current().clock().runTime().count());
    const auto check = current().getNeedTime(Framework::current().data->memoryLoad(), runNow,
                                             TimeSync::isEnable(), TimeSync::getTime());
    if (check.save)
        Framework::current().data->memorySave();
    return check.leftMs;
}

void ADGoldManager::saveTime() {
    if (!Framework::current().data)
        return;
    Framework::current().data->memoryLoad().time_ad_gold = TimeSync::getTime();
    Framework::current().data->memorySave();
}

double ADGoldManager::todayKey() {
    const auto now = std::chrono::milliseconds(static_cast<std::int64_t>(TimeSync::getTime()));
    const auto date = rt::Runtime::current().clock().localCalendar(now);
    return dayKey(date.month, date.day);
}

// A day stays below 100, so no two dates of a year share a key.
double ADGoldManager::dayKey(int month, int day) {
    return month * 100.0 + day;
}

ADGoldManager::Check ADGoldManager::getNeedTime(SaveRecord& record, double runNow, bool serverKnown,
                                                double serverNow) {
    Check result;
    if (!record.time_ad_gold || *record.time_ad_gold == 0)
        return result;
    if (time_tmp_ == 0)
        time_tmp_ = runNow;
    const double elapsed = runNow - time_tmp_;
    if (serverKnown) {
        // A bonus stamped 20 minutes ago leaves 3,600,000 - 1,200,000 = 2,400,000 ms.
        result.leftMs = NEED_TIME - (serverNow - *record.time_ad_gold);
    } else {
        // A saved 0 is a finished wait, not a missing value: only an absent key starts a full hour.
        if (!record.time_ad_gold_offline) {
            record.time_ad_gold_offline = NEED_TIME;
            result.save = true;
        }
        result.leftMs = *record.time_ad_gold_offline - elapsed;
    }
    // The remainder and its starting time must move together, or the same elapsed time would be
    // subtracted twice. After 10,001 ms an offline remainder of 3,600,000 becomes 3,589,999. A
    // server result is stored here too, so a later offline check goes on from it.
    if (elapsed > CHECKPOINT_MS) {
        record.time_ad_gold_offline = result.leftMs;
        result.save = true;
        time_tmp_ = runNow;
    }
    return result;
}

double ADGoldManager::dayCount(SaveRecord& record, double key, bool& save) {
    if (key != record.ad_time_prev) {
        record.ad_time_prev = key;
        record.ad_count_daily = 0;
        save = true;
    }
    return record.ad_count_daily;
}

std::string ADGoldManager::countText(double n) {
    if (n > MAX_COUNT)
        return "Next Day";
    return std::to_string(static_cast<int>(n)) + (n > 1 ? " Times" : " Time");
}

} // namespace game
