#pragma once

#include <cstdint>
#include <memory>

namespace rt {

class Scheduler;

/// Owns one pending call of the scheduler: destroying, resetting or reassigning the handle
/// cancels the call if it has not run yet. Move-only; harmless when the scheduler died first.
///
/// Made by `Scheduler::schedule` / `scheduleAt`. Keep it as a member of the object the call
/// reaches, declared after the state the call uses, so the call can never outlive its object.
class ScheduledCall final {
public:
    ScheduledCall() = default;
    ScheduledCall(Scheduler& scheduler, std::uint64_t handle);
    ~ScheduledCall() { cancel(); }
    ScheduledCall(ScheduledCall&& other) noexcept;
    ScheduledCall& operator=(ScheduledCall&& other) noexcept;
    ScheduledCall(const ScheduledCall&) = delete;
    ScheduledCall& operator=(const ScheduledCall&) = delete;

    /// Cancels the call when it is still pending; the handle is empty after.
    void cancel();
    /// True until the call has run or been cancelled.
    bool pending() const;

private:
    Scheduler* scheduler_ = nullptr;
    std::weak_ptr<const void> alive_;
    std::uint64_t handle_ = 0;
};

} // namespace rt
