#pragma once

#include <cstdint>
#include <memory>

namespace rt {

class EventDispatcher;

/// Owns one listener registration: the listener is removed when the handle is destroyed, reset
/// or assigned another registration. Move-only. The handle knows whether its dispatcher is
/// still alive, so a dispatcher that died first leaves nothing to remove and nothing breaks.
///
/// Made by `EventDispatcher::subscribe`; `ListenerHandle(dispatcher, id)` adopts a registration
/// made with `addEventListener`. An empty handle (default made, moved from, reset) owns nothing.
///
/// Keep handles as members of the object whose code the listener runs, declared after the state
/// that code reaches, so the registration goes first when the object dies.
class ListenerHandle final {
public:
    ListenerHandle() = default;
    ListenerHandle(EventDispatcher& dispatcher, std::uint64_t id);
    ~ListenerHandle() { reset(); }
    ListenerHandle(ListenerHandle&& other) noexcept;
    ListenerHandle& operator=(ListenerHandle&& other) noexcept;
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;

    /// Removes the listener now (when its dispatcher still lives); the handle is empty after.
    void reset();
    /// True while the handle holds a registration on a living dispatcher. A listener that a
    /// dispatcher dropped on its own (removeAllEventListeners) still counts as held.
    bool active() const;
    explicit operator bool() const { return active(); }

private:
    EventDispatcher* dispatcher_ = nullptr;
    std::weak_ptr<const void> alive_;
    std::uint64_t id_ = 0;
};

} // namespace rt
