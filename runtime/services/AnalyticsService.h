#pragma once

#include <map>
#include <string>

namespace rt {

/// One usage event: a name and text parameters.
struct AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> params;

    bool operator==(const AnalyticsEvent&) const = default;
};

/// How starting the analytics service went.
enum class AnalyticsStart {
    /// Started; `AnalyticsStartResult::options` holds the configuration it runs with.
    Ready,
    /// The package carries no configuration for this platform.
    NotConfigured,
    /// A configuration exists but the service refused it.
    Failed,
};

struct AnalyticsStartResult {
    AnalyticsStart state = AnalyticsStart::NotConfigured;
    std::map<std::string, std::string> options;
};

/// The device's cloud analytics service, as the game's wrapper sees it.
///
/// Events are fire-and-forget: the service never reports back and never blocks the caller.
/// Implementations: DesktopAnalytics (appends to a local log file and the runtime log) and
/// RecordingAnalytics (keeps every event for tests, which also decide support and start-up).
/// The service is owned by the ServiceRegistry; callers hold it by shared_ptr or reference.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    /// False where the device cannot report at all; the wrapper then sends nothing.
    virtual bool isSupported() const = 0;
    /// Starts the service. Calling it again returns the first result without restarting.
    virtual AnalyticsStartResult start() = 0;
    /// Hands one event to the service. Events sent before or without a successful start are
    /// still accepted, as the real service queues them.
    virtual void logEvent(const AnalyticsEvent& event) = 0;
};

} // namespace rt
