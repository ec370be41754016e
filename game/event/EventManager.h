#pragma once

#include "runtime/DisplayObject.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

/// One-shot listeners: most animation chains of the game are "when this sends its next event
/// of that type, do this once".
class EventManager final {
public:
    EventManager() = delete;

    using Callback = std::function<void(rt::Event&)>;
    /// Cancels a pending one-shot listener; calling it again, or after the event came, does
    /// nothing.
    using Remover = std::function<void()>;

    /// Arms a one-shot `type` listener on `target`. When the event comes the remover runs first,
    /// then `func`, so `func` may arm a fresh one on the same target and type. A display object
    /// that has a parent at the call is also guarded: when it leaves the stage the listener is
    /// removed and `func` never runs. A null target arms nothing.
    static Remover instantEvent(const std::shared_ptr<rt::EventDispatcher>& target, const std::string& type,
                                Callback func);

    /// Adds `func` as a `type` listener on the stage that `target` is (or will first be) shown
    /// on. The stage listener stays: the caller removes it with the returned handle when it
    /// leaves the stage. Returns 0 while the target is not on stage yet (the listener is then
    /// added at its first showing; `onAdded` receives its handle).
    static rt::ListenerId stageEvent(const std::shared_ptr<rt::DisplayObject>& target,
                                     const std::string& type, rt::Listener func,
                                     std::function<void(rt::ListenerId)> onAdded = {});
};

} // namespace game
