#pragma once

#include "runtime/CalendarTime.h"

#include <chrono>
#include <optional>
#include <string>

namespace rt {

/// The runtime's one source of time.
///
/// Three readings: the run time (milliseconds since the runtime started; never goes back, the
/// base of timers, tweens and frames), the device time (milliseconds since the Unix epoch; the
/// device's wall clock, which the user may move either way) and the local calendar of a device
/// time in the configured zone.
///
/// Subclasses supply the two readings: VirtualClock for tests and headless runs (time moves only
/// when told), SystemClock for the window.
class Clock {
public:
    virtual ~Clock() = default;
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    virtual std::chrono::milliseconds runTime() const = 0;
    virtual std::chrono::milliseconds deviceTime() const = 0;

    /// `epochMs` on the local calendar. With a fixed UTC offset set, that offset; otherwise the
    /// zone set by setTimeZone (an IANA name read by the C library), or the system's own zone.
    /// An unknown zone name reads as UTC, as the C library does.
    CalendarTime localCalendar(std::chrono::milliseconds epochMs) const;
    CalendarTime localCalendar() const { return localCalendar(deviceTime()); }

    /// A fixed offset east of UTC; it wins over any zone name until cleared.
    void setUtcOffset(std::optional<std::chrono::minutes> offset);
    /// An IANA zone name ("Asia/Seoul"); empty means the system's zone.
    void setTimeZone(std::string zone);
    const std::string& timeZone() const { return zone_; }
    std::optional<std::chrono::minutes> utcOffset() const { return offset_; }

private:
    std::optional<std::chrono::minutes> offset_;
    std::string zone_;
};

} // namespace rt
