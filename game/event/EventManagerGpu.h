#pragma once

#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

/// One-shot listeners for the GPU layer's dispatchers (the twin of EventManager): "when this
/// sends its next event of that type, do this once".
class EventManagerGpu final {
public:
    EventManagerGpu() = delete;

    using Callback = std::function<void(rt::Event&)>;
    /// Cancels a pending one-shot listener; calling it again, or after the event came, does
    /// nothing.
    using Remover = std::function<void()>;

    /// Arms a one-shot `type` listener on `target`. When the event comes the remover runs
    /// first, then `func`, so `func` may arm a fresh one on the same target and type. A GPU
    /// display object that has a parent at the call is also guarded: when it leaves the GPU
    /// stage the listener is removed and `func` never runs. A null target arms nothing.
    ///
    /// The listeners hold the target weakly, so a pending one-shot listener does not keep it
    /// alive.
    static Remover instantEvent(const std::shared_ptr<rt::EventDispatcher>& target, const std::string& type,
                                Callback func);
};

} // namespace game
