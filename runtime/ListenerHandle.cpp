/*
 * Pairs a listener id with a weak lifetime token, so the raw dispatcher pointer is followed only
 * while that token has not expired. Moving hands over all three fields and leaves the source
 * empty.
 */
#include "runtime/ListenerHandle.h"

#include "runtime/EventDispatcher.h"

#include <utility>

namespace rt {

ListenerHandle::ListenerHandle(EventDispatcher& dispatcher, std::uint64_t id)
    : dispatcher_(&dispatcher), alive_(dispatcher.lifetime()), id_(id) {}

ListenerHandle::ListenerHandle(ListenerHandle&& other) noexcept
    : dispatcher_(std::exchange(other.dispatcher_, nullptr)), alive_(std::move(other.alive_)),
      id_(std::exchange(other.id_, 0)) {}

ListenerHandle& ListenerHandle::operator=(ListenerHandle&& other) noexcept {
    if (this != &other) {
        // Removes the registration held so far; overwriting id_ first would leave that listener
        // behind for good.
        reset();
        dispatcher_ = std::exchange(other.dispatcher_, nullptr);
        alive_ = std::move(other.alive_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ListenerHandle::reset() {
    if (dispatcher_ && !alive_.expired())
        dispatcher_->removeEventListener(id_);
    dispatcher_ = nullptr;
    alive_.reset();
    id_ = 0;
}

bool ListenerHandle::active() const {
    return dispatcher_ && !alive_.expired();
}

} // namespace rt
