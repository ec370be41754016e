/*
 * Each tick is a one-shot scheduler call, and tick() books the one after it, so pending_ holds at
 * most one handle. start() books the first tick, stop() cancels whatever is booked. tick() settles
 * its state and books its successor before sending events, because listeners may call back into
 * the timer.
 */
#include "runtime/Timer.h"

#include "runtime/Runtime.h"

#include <algorithm>

namespace rt {

using std::chrono::milliseconds;

namespace {

milliseconds atLeastOne(milliseconds delay) {
    return std::max(delay, milliseconds{1});
}

} // namespace

Timer::Timer(milliseconds delay, int repeatCount)
    : Timer(Runtime::current().schedulerPtr(), delay, repeatCount) {}

Timer::Timer(std::weak_ptr<Scheduler> scheduler, milliseconds delay, int repeatCount)
    : scheduler_(std::move(scheduler)), delay_(atLeastOne(delay)), repeatCount_(std::max(repeatCount, 0)) {}

Timer::~Timer() {
    cancelPending();
}

void Timer::start() {
    if (running_)
        return;
    auto scheduler = scheduler_.lock();
    if (!scheduler)
        return;
    running_ = true;
    ++generation_;
    schedule(scheduler->now() + delay_);
}

void Timer::stop() {
    if (!running_)
        return;
    running_ = false;
    ++generation_;
    cancelPending();
}

void Timer::reset() {
    stop();
    // Bumped here as well because stop() returns early on a timer that is not running, as during
    // its completing tick; a reset() there must still suppress TIMER_COMPLETE.
    ++generation_;
    currentCount_ = 0;
}

void Timer::setDelay(milliseconds delay) {
    delay_ = atLeastOne(delay);
    if (!running_)
        return;
    if (auto scheduler = scheduler_.lock()) {
        // The old tick goes first: schedule() overwrites pending_, and without its handle that
        // tick could no longer be cancelled.
        cancelPending();
        schedule(scheduler->now() + delay_);
    }
}

void Timer::schedule(milliseconds due) {
    auto scheduler = scheduler_.lock();
    if (!scheduler)
        return;
    due_ = due;
    // The callback holds a bare this, so the destructor has to cancel the booking.
    pending_ = scheduler->at(due, [this] { tick(); });
}

void Timer::cancelPending() {
    if (pending_ == 0)
        return;
    if (auto scheduler = scheduler_.lock())
        scheduler->cancel(pending_);
    pending_ = 0;
}

void Timer::tick() {
    // A listener may drop the last outside reference; the timer must outlive its own tick.
    const auto keepAlive = weak_from_this().lock();
    pending_ = 0;
    ++currentCount_;
    // Not ==, since setRepeatCount() may drop below the count: after 5 ticks, a new limit of 3
    // completes at tick 6.
    const bool complete = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (complete) {
        running_ = false;
    } else if (auto scheduler = scheduler_.lock()) {
        // Rescheduled before the listeners run, so a listener's stop() or setDelay() acts on
        // the next tick like any other call would.
        const milliseconds next = due_ + delay_;
        // With due_ 100 and delay_ 50, a tick run at 120 books 150; run at 170 it books 220.
        schedule(next > scheduler->now() ? next : scheduler->now() + delay_);
    }
    const unsigned generation = generation_;
    dispatchEvent(Event(TIMER));
    if (complete && generation == generation_)
        dispatchEvent(Event(TIMER_COMPLETE));
}

} // namespace rt
