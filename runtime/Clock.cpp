#include "runtime/Clock.h"

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace rt {

namespace {

using std::chrono::milliseconds;

// Floor division, so moments before 1970 keep a millisecond field in 0..999.
long long floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

CalendarTime fromTm(const std::tm& tm, int millisecond, int offsetMinutes) {
    CalendarTime c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    c.millisecond = millisecond;
    c.weekday = tm.tm_wday;
    c.utcOffsetMinutes = offsetMinutes;
    return c;
}

// The C library reads zone rules only through the process-wide TZ variable, so a named zone is
// swapped in and the old value put back under one lock. Other threads calling localtime at the
// same instant could see the swapped zone; the runtime itself calls it only from here.
std::mutex& tzMutex() {
    static std::mutex mutex;
    return mutex;
}

std::tm localInZone(std::time_t seconds, const std::string& zone) {
    std::lock_guard lock(tzMutex());
    std::tm tm{};
    if (zone.empty()) {
        localtime_r(&seconds, &tm);
        return tm;
    }
    const char* old = std::getenv("TZ");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TZ", zone.c_str(), 1);
    tzset();
    localtime_r(&seconds, &tm);
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    return tm;
}

} // namespace

CalendarTime Clock::localCalendar(milliseconds epochMs) const {
    const long long ms = epochMs.count();
    const long long wholeSeconds = floorDiv(ms, 1000);
    const int millisecond = static_cast<int>(ms - wholeSeconds * 1000);
    if (offset_) {
        const std::time_t shifted = static_cast<std::time_t>(wholeSeconds + offset_->count() * 60);
        std::tm tm{};
        gmtime_r(&shifted, &tm);
        return fromTm(tm, millisecond, static_cast<int>(offset_->count()));
    }
    const std::tm tm = localInZone(static_cast<std::time_t>(wholeSeconds), zone_);
    return fromTm(tm, millisecond, static_cast<int>(tm.tm_gmtoff / 60));
}

void Clock::setUtcOffset(std::optional<std::chrono::minutes> offset) {
    offset_ = offset;
}

void Clock::setTimeZone(std::string zone) {
    zone_ = std::move(zone);
}

} // namespace rt
