/*
 * Ties a queued call to the life of a handle, using a raw scheduler pointer guarded by a weak
 * token that expires with the scheduler. Moving hands the call over and empties the source, so one
 * handle cancels it.
 */
#include "runtime/ScheduledCall.h"

#include "runtime/Scheduler.h"

#include <utility>

namespace rt {

ScheduledCall::ScheduledCall(Scheduler& scheduler, std::uint64_t handle)
    : scheduler_(&scheduler), alive_(scheduler.lifetime()), handle_(handle) {}

ScheduledCall::ScheduledCall(ScheduledCall&& other) noexcept
    : scheduler_(std::exchange(other.scheduler_, nullptr)), alive_(std::move(other.alive_)),
      handle_(std::exchange(other.handle_, 0)) {}

ScheduledCall& ScheduledCall::operator=(ScheduledCall&& other) noexcept {
    if (this != &other) {
        cancel();
        scheduler_ = std::exchange(other.scheduler_, nullptr);
        alive_ = std::move(other.alive_);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

void ScheduledCall::cancel() {
    // The token is tested before the pointer is followed, as the scheduler may already be gone.
    if (scheduler_ && !alive_.expired())
        scheduler_->cancel(handle_);
    scheduler_ = nullptr;
    alive_.reset();
    handle_ = 0;
}

bool ScheduledCall::pending() const {
    return scheduler_ && !alive_.expired() && scheduler_->isPending(handle_);
}

} // namespace rt
