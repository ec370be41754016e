/*
 * Turns each request into a counter increment and a log line; no dialog opens and no outcome is
 * reported.
 */
#include "runtime/services/DesktopRatingService.h"

#include "runtime/Log.h"

namespace rt {

void DesktopRatingService::show() {
    ++shows_;
    Log::info("rating: the rating dialog would open");
}

void DesktopRatingService::customEvent() {
    ++customEvents_;
    Log::info("rating: significant event");
}

} // namespace rt
