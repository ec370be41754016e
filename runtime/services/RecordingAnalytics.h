#pragma once

#include "runtime/services/AnalyticsService.h"

#include <vector>

namespace rt {

/// Analytics for tests: keeps every event; the test decides whether the device supports the
/// service and how starting it goes.
class RecordingAnalytics final : public AnalyticsService {
public:
    bool isSupported() const override { return supported_; }
    AnalyticsStartResult start() override;
    void logEvent(const AnalyticsEvent& event) override { events_.push_back(event); }

    void setSupported(bool supported) { supported_ = supported; }
    void setStartResult(AnalyticsStartResult result) { startResult_ = std::move(result); }
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    int startCount() const { return startCount_; }

private:
    bool supported_ = true;
    AnalyticsStartResult startResult_{AnalyticsStart::Ready, {{"backend", "recording"}}};
    std::vector<AnalyticsEvent> events_;
    int startCount_ = 0;
};

} // namespace rt
