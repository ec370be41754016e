/*
 * Loops the mark through frame scripts and scheduled calls, where each stop schedules its own
 * restart and the last frame returns to REST_FRAME.
 */
#include "game/ui/img_exclamation.h"

#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

#include <chrono>

namespace game {

void img_exclamation::symbolReady() {
    addFrameScript(1, [this] {
        stop();
        p = localToGlobal(rt::Point(0, 0));
        // At x = 500 the wait is 400 ms; at 0 or further left it is 0.
        const double ms = p.x > 0 ? p.x * START_MS_PER_PIXEL : 0;
        const auto wait = std::chrono::milliseconds(static_cast<long long>(ms));
        next_ = rt::Runtime::current().scheduler().schedule(wait, [this] { nextFrame(); });
    });
    addFrameScript(REST_FRAME, [this] {
        stop();
        next_ = rt::Runtime::current().scheduler().schedule(BLINK_WAIT, [this] { play(); });
    });
    addFrameScript(LAST_FRAME, [this] { gotoAndStop(REST_FRAME); });
}

} // namespace game
