/*
 * Carries one hook's loop, lifetime watch and id from handle to handle, leaving a moved-from
 * handle empty so that the hook is removed once.
 */
#include "runtime/FrameHookHandle.h"

#include "runtime/FrameLoop.h"

#include <utility>

namespace rt {

FrameHookHandle::FrameHookHandle(FrameLoop& loop, std::uint64_t id)
    : loop_(&loop), alive_(loop.lifetime()), id_(id) {}

FrameHookHandle::FrameHookHandle(FrameHookHandle&& other) noexcept
    : loop_(std::exchange(other.loop_, nullptr)), alive_(std::move(other.alive_)),
      id_(std::exchange(other.id_, 0)) {}

FrameHookHandle& FrameHookHandle::operator=(FrameHookHandle&& other) noexcept {
    if (this != &other) {
        reset();
        loop_ = std::exchange(other.loop_, nullptr);
        alive_ = std::move(other.alive_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void FrameHookHandle::reset() {
    // loop_ is a raw pointer, so it may be followed only while the loop's lifetime token still
    // exists.
    if (loop_ && !alive_.expired())
        loop_->removeHook(id_);
    loop_ = nullptr;
    alive_.reset();
    id_ = 0;
}

} // namespace rt
