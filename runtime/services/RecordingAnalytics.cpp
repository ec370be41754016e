/*
 * Counts each start and returns the result the test has set.
 */
#include "runtime/services/RecordingAnalytics.h"

namespace rt {

AnalyticsStartResult RecordingAnalytics::start() {
    ++startCount_;
    return startResult_;
}

} // namespace rt
