#pragma once

#include "runtime/ScheduledCall.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace rt {

class Clock;

/// Handle of one scheduled call; 0 is never handed out, so it can mean "nothing pending".
using TimerHandle = std::uint64_t;

/// One-shot calls on the run-time clock. Timers (rt::Timer) are built on it.
///
/// Calls run only inside runDue(now), which the frame loop drives: everything due at or before
/// `now` runs in order of due time, and calls due at the same moment run in the order they were
/// scheduled. A call scheduled while a pass runs joins the same pass when its due time is at or
/// before the pass's `now` (so delay(0) from a callback runs before the pass ends, after what
/// was already due); anything later waits for a later pass. A callback that keeps scheduling
/// delay(0) from itself therefore never lets the pass end: chain such steps with a real delay.
///
/// Main thread only. The scheduler owns the callbacks; what they capture is theirs to keep
/// alive or to capture weakly.
class Scheduler final {
public:
    using Callback = std::function<void()>;

    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The time delays are measured from: the `now` of the pass that is running, else the
    /// clock's run time.
    std::chrono::milliseconds now() const;

    /// Runs `fn` once, `wait` after now(). Negative waits count as 0.
    TimerHandle delay(std::chrono::milliseconds wait, Callback fn);
    /// Runs `fn` once at the given run time (at the next pass when that is already past).
    TimerHandle at(std::chrono::milliseconds dueRunTime, Callback fn);
    /// As delay / at, with the call owned by the returned handle: it is cancelled when the
    /// handle goes. Game code holds these as members instead of raw handles.
    [[nodiscard]] ScheduledCall schedule(std::chrono::milliseconds wait, Callback fn) {
        return ScheduledCall(*this, delay(wait, std::move(fn)));
    }
    [[nodiscard]] ScheduledCall scheduleAt(std::chrono::milliseconds dueRunTime, Callback fn) {
        return ScheduledCall(*this, at(dueRunTime, std::move(fn)));
    }
    /// Expires when the scheduler dies; handles watch it.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    /// Forgets a pending call. Unknown, finished or already cancelled handles are ignored.
    void cancel(TimerHandle handle);
    bool isPending(TimerHandle handle) const { return dueOf_.contains(handle); }

    /// Runs every call due at or before `now` (see the class comment for the order). A call of
    /// runDue from inside a callback does nothing: the outer pass is already working through
    /// everything that is due.
    void runDue(std::chrono::milliseconds now);

    /// The earliest due time pending, if any.
    std::optional<std::chrono::milliseconds> nextDue() const;
    std::size_t pendingCount() const { return queue_.size(); }
    /// True while a runDue pass is working.
    bool isRunning() const { return passNow_.has_value(); }
    /// Forgets every pending call (teardown).
    void clear();

private:
    using Key = std::pair<std::chrono::milliseconds, TimerHandle>;

    const Clock& clock_;
    // Ordered by due time, then by handle: handles grow, so ties keep scheduling order.
    std::map<Key, Callback> queue_;
    std::unordered_map<TimerHandle, std::chrono::milliseconds> dueOf_;
    TimerHandle lastHandle_ = 0;
    std::optional<std::chrono::milliseconds> passNow_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

} // namespace rt
