/*
 * Delivers an event along a chain of parents. dispatchEvent collects the ancestors first, then
 * calls invokeListeners on each object: ancestors from the outermost inwards for capture, the
 * target, and the ancestors again outwards for bubbling. Registration keeps records_ in running
 * order, so invokeListeners only has to filter it. Removal both erases a record and sets its flag,
 * because a snapshot further up the call stack may still hold that record. A process-wide count
 * follows every addition and removal.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

namespace {
// Ids start at 1 and are shared by all dispatchers, so an id handed out by one never matches a
// record of another.
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}

// Returned by reference so that registration, removal and the destructor all adjust the same
// counter.
std::size_t& registrationCount() {
    static std::size_t count = 0;
    return count;
}
} // namespace

std::size_t EventDispatcher::liveRegistrations() {
    return registrationCount();
}

EventDispatcher::~EventDispatcher() {
    // A dispatch that is still running over a snapshot must not call into us any more.
    for (auto& record : records_)
        record->removed = true;
    // Removed records are erased at once, so the size of the list is exactly this object's share
    // of the count.
    registrationCount() -= records_.size();
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                             ListenerOptions options) {
    // Without an owner there is no identity to compare, so adding the same callable twice makes it
    // run twice. A duplicate keeps the first registration's priority and callable; the new ones
    // are dropped.
    if (options.owner) {
        for (const auto& record : records_) {
            if (!record->removed && record->type == type && record->useCapture == options.useCapture &&
                record->owner == options.owner && record->key == options.key)
                return record->id;
        }
    }
    auto record =
        std::make_shared<Record>(Record{nextListenerId(), type, std::move(listener), options.useCapture,
                                        options.priority, options.owner, std::move(options.key)});
    // Keep the list sorted by priority, registration order within a priority.
    auto position = std::find_if(records_.begin(), records_.end(),
                                 [&](const auto& r) { return r->priority < record->priority; });
    // Read before the move below, which leaves `record` null.
    const ListenerId id = record->id;
    // Inserting before the first lower priority keeps equals in order: with 5, 0, 0 in the list, a
    // new 3 goes to index 1 and a new 0 goes to the end.
    records_.insert(position, std::move(record));
    ++registrationCount();
    // Called once the list and the count are up to date, so an override already finds the new
    // listener.
    listenerAdded(type);
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    auto it = std::find_if(records_.begin(), records_.end(), [id](const auto& r) { return r->id == id; });
    if (it == records_.end())
        return;
    (*it)->removed = true;
    // This drops only the list's reference. A running snapshot keeps the record alive and skips it
    // by its flag.
    records_.erase(it);
    --registrationCount();
}

void EventDispatcher::removeEventListener(const std::string& type, const void* owner, std::string_view key,
                                          bool useCapture) {
    // erase_if returns how many records went, which keeps the count right for none, one or several
    // matches. The flag is set inside the predicate because the record is out of reach afterwards.
    registrationCount() -= std::erase_if(records_, [&](const auto& r) {
        const bool match =
            r->type == type && r->owner == owner && r->key == key && r->useCapture == useCapture;
        if (match)
            r->removed = true;
        return match;
    });
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
    registrationCount() -= std::erase_if(records_, [&](const auto& r) {
        const bool match = type.empty() || r->type == type;
        if (match)
            r->removed = true;
        return match;
    });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    // Counts capture and non-capture listeners together.
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [&](const auto& r) { return r->type == type; }));
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    // Holding shared pointers in a separate vector lets listeners add to or erase from records_
    // without upsetting the loop below.
    std::vector<std::shared_ptr<Record>> snapshot;
    for (const auto& record : records_) {
        if (record->type == event.type() && record->useCapture == capturePhase)
            snapshot.push_back(record);
    }
    event.currentTarget_ = this;
    for (const auto& record : snapshot) {
        // Checked just before each call, so a removal by an earlier listener of this same snapshot
        // takes effect.
        if (record->removed)
            continue;
        // Copy the callable: the listener may remove itself and free its record's closure.
        Listener listener = record->listener;
        listener(event);
        // Ends this object's list only; the ancestor loops in dispatchEvent test
        // propagationStopped_ instead.
        if (event.immediateStopped_)
            break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // Everything on the path stays alive until the dispatch ends, whatever the listeners drop.
    std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
    std::vector<EventDispatcher*> ancestors;
    // The path is fixed before any listener runs, so moving objects in the tree does not change
    // it. For C inside B inside A, `ancestors` is B, A: capture walks it backwards, bubbling
    // forwards.
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) {
        ancestors.push_back(p);
        if (auto strong = p->weak_from_this().lock())
            keepAlive.push_back(std::move(strong));
    }
    if (auto self = weak_from_this().lock())
        keepAlive.push_back(std::move(self));

    // Target and stop flags are set afresh, so an event object stopped in one dispatch can be sent
    // again.
    event.target_ = this;
    event.propagationStopped_ = false;
    event.immediateStopped_ = false;

    event.phase_ = EventPhase::Capturing;
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event.propagationStopped_; ++it)
        (*it)->invokeListeners(event, true);

    if (!event.propagationStopped_) {
        // As on the phone runtime, capture listeners of the target itself do not run.
        event.phase_ = EventPhase::AtTarget;
        invokeListeners(event, false);
    }

    if (event.bubbles_) {
        event.phase_ = EventPhase::Bubbling;
        for (auto it = ancestors.begin(); it != ancestors.end() && !event.propagationStopped_; ++it)
            (*it)->invokeListeners(event, false);
    }

    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.defaultPrevented_;
}

bool EventDispatcher::dispatchToSelf(Event& event) {
    // Not read again: it only holds the object until this method returns, when a shared_ptr owns
    // it.
    auto self = weak_from_this().lock();
    event.target_ = this;
    event.propagationStopped_ = false;
    event.immediateStopped_ = false;
    event.phase_ = EventPhase::AtTarget;
    invokeListeners(event, false);
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.defaultPrevented_;
}

} // namespace rt
