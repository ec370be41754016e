#pragma once

#include "runtime/Event.h"

#include <string>

namespace game {

/// The events of a needs bar (UIBar). The bar sends CHANGE at every step of its tween and
/// COMPLETE at its end; the two hurry types belong to the same family and have no sender.
class TimeBarEvent final : public rt::Event {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* HURRY_UP = "hurryUp";
    static constexpr const char* UN_HURRY_UP = "unHurryUp";

    explicit TimeBarEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}
};

} // namespace game
