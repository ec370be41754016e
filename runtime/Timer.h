#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"

#include <chrono>
#include <memory>

namespace rt {

/// A repeating timer on the scheduler: sends "timer" every `delay` while running and, when a
/// repeat count is set, "timerComplete" after that many ticks, and stops.
///
/// Ticks keep their own rhythm: tick n+1 is due exactly `delay` after tick n, not after the
/// listeners of tick n finished. A timer that has fallen more than a whole period behind (the
/// loop stalled, the device slept, one runDue over a long span) ticks once and counts its next
/// period from then: missed ticks are dropped, never fired in a burst.
///
/// The timer holds its scheduler weakly; it cancels its pending tick when it stops or dies. Keep
/// it in a shared_ptr when a listener may drop the last reference during a tick.
class Timer final : public EventDispatcher {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    /// On the installed runtime's scheduler. `repeatCount` 0 repeats for ever.
    explicit Timer(std::chrono::milliseconds delay, int repeatCount = 0);
    Timer(std::weak_ptr<Scheduler> scheduler, std::chrono::milliseconds delay, int repeatCount = 0);
    ~Timer() override;

    /// Starts ticking, the first tick one delay from now. Does nothing while running.
    void start();
    /// Stops ticking; the count stays.
    void stop();
    /// Stops ticking and sets the count back to 0.
    void reset();

    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    int repeatCount() const { return repeatCount_; }
    /// A new count takes effect at the next tick; a count already reached completes the timer
    /// at that tick.
    void setRepeatCount(int count) { repeatCount_ = count < 0 ? 0 : count; }

    std::chrono::milliseconds delay() const { return delay_; }
    /// Periods below 1 ms are raised to 1 ms: a zero period would tick without end in one pass.
    /// Changing the delay of a running timer restarts its current period from now.
    void setDelay(std::chrono::milliseconds delay);

private:
    void schedule(std::chrono::milliseconds due);
    void cancelPending();
    void tick();

    std::weak_ptr<Scheduler> scheduler_;
    std::chrono::milliseconds delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    TimerHandle pending_ = 0;
    std::chrono::milliseconds due_{0};
    // Bumped by start/stop/reset so a tick can tell whether a listener restarted the timer.
    unsigned generation_ = 0;
};

} // namespace rt
