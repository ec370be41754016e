#include "runtime/Scheduler.h"

#include "runtime/Clock.h"

#include <algorithm>

namespace rt {

using std::chrono::milliseconds;

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {}

milliseconds Scheduler::now() const {
    return passNow_ ? *passNow_ : clock_.runTime();
}

TimerHandle Scheduler::delay(milliseconds wait, Callback fn) {
    return at(now() + std::max(wait, milliseconds{0}), std::move(fn));
}

TimerHandle Scheduler::at(milliseconds dueRunTime, Callback fn) {
    const TimerHandle handle = ++lastHandle_;
    queue_.emplace(Key{dueRunTime, handle}, std::move(fn));
    dueOf_.emplace(handle, dueRunTime);
    return handle;
}

void Scheduler::cancel(TimerHandle handle) {
    const auto it = dueOf_.find(handle);
    if (it == dueOf_.end())
        return;
    queue_.erase(Key{it->second, handle});
    dueOf_.erase(it);
}

void Scheduler::runDue(milliseconds now) {
    if (passNow_)
        return;
    passNow_ = now;
    struct PassEnd {
        std::optional<milliseconds>& pass;
        ~PassEnd() { pass.reset(); }
    } passEnd{passNow_};

    while (!queue_.empty()) {
        const auto first = queue_.begin();
        if (first->first.first > now)
            break;
        // Taken out before it runs, so the callback may cancel itself or schedule anything.
        Callback fn = std::move(first->second);
        dueOf_.erase(first->first.second);
        queue_.erase(first);
        fn();
    }
}

std::optional<milliseconds> Scheduler::nextDue() const {
    if (queue_.empty())
        return std::nullopt;
    return queue_.begin()->first.first;
}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    // Destroying a callback may destroy what it captured, and that may cancel or schedule: the
    // queue is emptied first and the callbacks die afterwards.
    auto doomed = std::move(queue_);
    queue_.clear();
    dueOf_.clear();
    doomed.clear();
}

} // namespace rt
