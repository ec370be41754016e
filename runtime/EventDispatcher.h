#pragma once

#include "runtime/Event.h"
#include "runtime/ListenerHandle.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// Handle of one registered listener; 0 is never handed out.
using ListenerId = std::uint64_t;

using Listener = std::function<void(Event&)>;

/// Optional settings of a registration.
struct ListenerOptions {
    bool useCapture = false;
    /// Higher priorities run first; equal priorities run in registration order.
    int priority = 0;
    /// With an identity set, registering the same identity again for the same type and phase
    /// is ignored and returns the first registration's handle. The member-function overloads
    /// of `listen` fill it in from the object and the method.
    const void* owner = nullptr;
    std::string key;
};

/// Sends events to listeners by string type.
///
/// Ownership: a dispatcher never owns what its listeners capture. Listeners that reach an
/// object that may die first capture it weakly (see `listen` with a weak_ptr); the dispatcher
/// keeps itself alive for the length of a dispatch when it is owned by a shared_ptr, so a
/// listener may drop the last reference to it.
///
/// Each dispatch runs over a snapshot of the listener list taken when the event reaches the
/// object: a listener added during the dispatch does not run in it, and a listener removed
/// during the dispatch does not run either.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, Listener listener, ListenerOptions options = {});
    /// Removes one registration; unknown or already removed handles are ignored.
    void removeEventListener(ListenerId id);
    /// Removes every registration of `owner` for `type` in the given phase.
    void removeEventListener(const std::string& type, const void* owner, std::string_view key,
                             bool useCapture = false);
    /// Removes every listener of the type (both phases), or every listener when `type` is empty.
    void removeAllEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    /// Sends the event: through the capture phase of the ancestors, the target, then (when it
    /// bubbles) back up. Returns false when a listener prevented the default action.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

    /// Listener on a member function of an object owned elsewhere by shared_ptr. The object is
    /// captured weakly; registering the same object and method twice is ignored.
    template <class T, class E = Event>
    ListenerId listen(const std::string& type, const std::shared_ptr<T>& object, void (T::*method)(E&),
                      ListenerOptions options = {}) {
        options.owner = object.get();
        options.key = methodKey(method);
        std::weak_ptr<T> weak = object;
        return addEventListener(
            type,
            [weak, method](Event& e) {
                if (auto self = weak.lock())
                    ((*self).*method)(static_cast<E&>(e));
            },
            std::move(options));
    }

    /// Listener on a member function of an object that removes its listeners before it dies
    /// (long-lived managers, objects that clean up in their destructor).
    template <class T, class E = Event>
    ListenerId listen(const std::string& type, T* object, void (T::*method)(E&),
                      ListenerOptions options = {}) {
        options.owner = object;
        options.key = methodKey(method);
        return addEventListener(
            type, [object, method](Event& e) { (object->*method)(static_cast<E&>(e)); }, std::move(options));
    }

    /// As addEventListener, with the registration owned by the returned handle: it is removed
    /// when the handle goes. Game code holds these as members instead of raw ids.
    [[nodiscard]] ListenerHandle subscribe(const std::string& type, Listener listener,
                                           ListenerOptions options = {}) {
        return ListenerHandle(*this, addEventListener(type, std::move(listener), std::move(options)));
    }
    /// A member function of `object`, which must outlive the handle (hold the handle in it).
    template <class T, class E = Event>
    [[nodiscard]] ListenerHandle subscribe(const std::string& type, T* object, void (T::*method)(E&),
                                           ListenerOptions options = {}) {
        return ListenerHandle(*this, listen(type, object, method, std::move(options)));
    }

    /// Registrations held by all living dispatchers of the process, for checks that a run left
    /// nothing behind.
    static std::size_t liveRegistrations();

    /// Expires when the dispatcher dies; handles watch it.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    template <class T, class E = Event>
    void unlisten(const std::string& type, const T* object, void (T::*method)(E&), bool useCapture = false) {
        removeEventListener(type, object, methodKey(method), useCapture);
    }

protected:
    /// The next object up the display tree, for the capture and bubble phases.
    virtual EventDispatcher* eventParent() const { return nullptr; }
    /// Called after a new registration (not for an ignored duplicate), so subclasses can find
    /// the objects that listen for broadcast events without scanning them all.
    virtual void listenerAdded(const std::string& type) { (void)type; }
    /// Runs only this object's own listeners, with no capture or bubble phase: broadcast events
    /// reach each listener directly. Returns false when a listener prevented the default action.
    bool dispatchToSelf(Event& event);

private:
    struct Record {
        ListenerId id;
        std::string type;
        Listener listener;
        bool useCapture;
        int priority;
        const void* owner;
        std::string key;
        bool removed = false;
    };

    template <class M> static std::string methodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    /// Runs this object's listeners of one phase over a snapshot of the list.
    void invokeListeners(Event& event, bool capturePhase);

    std::vector<std::shared_ptr<Record>> records_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

} // namespace rt
