/*
 * Filters the stored touches by target and, when one is given, by phase. One query copies out
 * every match, the other stops at the first, both in stored order.
 */
#include "runtime/gpu/TouchEvent.h"

namespace rt::gpu {

TouchEvent::TouchEvent(std::vector<Touch> touches) : rt::Event(TOUCH, true), touches_(std::move(touches)) {}

std::vector<Touch> TouchEvent::getTouches(const GpuDisplayObject* target,
                                          std::optional<TouchPhase> phase) const {
    std::vector<Touch> out;
    for (const auto& touch : touches_) {
        // The test for an absent phase comes first, so an empty optional is never dereferenced.
        if ((!phase || touch.phase() == *phase) && touch.isTouching(target))
            out.push_back(touch);
    }
    return out;
}

std::optional<Touch> TouchEvent::getTouch(const GpuDisplayObject* target,
                                          std::optional<TouchPhase> phase) const {
    for (const auto& touch : touches_) {
        if ((!phase || touch.phase() == *phase) && touch.isTouching(target))
            return touch;
    }
    return std::nullopt;
}

} // namespace rt::gpu
