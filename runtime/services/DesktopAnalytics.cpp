/*
 * Appends each event to a local file as one line of JSON, opening the file on the first event and
 * keeping it open. Logging does not depend on `start`, which builds its result once.
 */
#include "runtime/services/DesktopAnalytics.h"

#include "runtime/Log.h"

#include <nlohmann/json.hpp>

namespace rt {

DesktopAnalytics::DesktopAnalytics(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

AnalyticsStartResult DesktopAnalytics::start() {
    if (!started_)
        started_ =
            AnalyticsStartResult{AnalyticsStart::Ready, {{"backend", "desktop"}, {"log", logFile_.string()}}};
    return *started_;
}

void DesktopAnalytics::logEvent(const AnalyticsEvent& event) {
    Log::debug("analytics: " + event.name);
    if (!out_.is_open()) {
        std::error_code error;
        std::filesystem::create_directories(logFile_.parent_path(), error);
        out_.open(logFile_, std::ios::app);
        // The stream stays closed after a failed open, so the next event tries again.
        if (!out_) {
            Log::warning("analytics: cannot write " + logFile_.string());
            return;
        }
    }
    // One self-contained line per event: the JSON encoder escapes whatever the texts hold.
    nlohmann::json line{{"name", event.name}, {"params", event.params}};
    // `replace` substitutes invalid UTF-8, where the default handler would throw.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

} // namespace rt
