#pragma once

namespace rt {

/// A moment on the device's local calendar, broken into fields.
struct CalendarTime {
    int year = 1970;
    /// 1 = January … 12 = December.
    int month = 1;
    /// Day of the month, 1 … 31.
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    /// 0 = Sunday … 6 = Saturday.
    int weekday = 4;
    /// The zone's offset from UTC at that moment, in minutes east of Greenwich.
    int utcOffsetMinutes = 0;

    bool operator==(const CalendarTime&) const = default;
};

} // namespace rt
