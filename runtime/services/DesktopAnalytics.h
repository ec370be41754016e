#pragma once

#include "runtime/services/AnalyticsService.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace rt {

/// The analytics stand-in of the desktop: every event becomes one JSON line in a local log
/// file (and a debug line in the runtime log). Nothing leaves the machine.
class DesktopAnalytics final : public AnalyticsService {
public:
    /// The file is created (with its folder) on the first event; lines are appended.
    explicit DesktopAnalytics(std::filesystem::path logFile);

    bool isSupported() const override { return true; }
    AnalyticsStartResult start() override;
    void logEvent(const AnalyticsEvent& event) override;

    const std::filesystem::path& logFile() const { return logFile_; }

private:
    std::filesystem::path logFile_;
    std::ofstream out_;
    std::optional<AnalyticsStartResult> started_;
};

} // namespace rt
