#pragma once

#include "runtime/FrameLoop.h"
#include "runtime/Runtime.h"
#include "runtime/VirtualClock.h"
#include "tests/runtime/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace rt::testing {

/// A headless runtime for one test: virtual clock at a fixed device time, a fixed seed, a temp
/// data folder, English. Installed as Runtime::current() for its lifetime.
class TestRuntime final {
public:
    /// 2024-03-01 12:00:00 UTC, a Friday.
    static constexpr std::chrono::milliseconds kDeviceTime{1709294400000};

    static RuntimeOptions defaults(const std::filesystem::path& folder) {
        RuntimeOptions options;
        options.virtualClock = true;
        options.deviceTime = kDeviceTime;
        options.utcOffset = std::chrono::minutes{0};
        options.dataFolder = folder;
        options.seed = 12345;
        options.language = "en";
        options.platform = "desktop";
        return options;
    }

    TestRuntime() : runtime_(std::make_unique<Runtime>(defaults(folder_.path()))) {}
    explicit TestRuntime(const std::function<void(RuntimeOptions&)>& adjust) {
        RuntimeOptions options = defaults(folder_.path());
        adjust(options);
        runtime_ = std::make_unique<Runtime>(std::move(options));
    }

    Runtime& runtime() { return *runtime_; }
    VirtualClock& clock() { return *runtime_->virtualClock(); }
    const std::filesystem::path& dataFolder() const { return folder_.path(); }

    /// Runs virtual time forward through the frame loop: every timer and frame in the span.
    void advance(std::chrono::milliseconds span) { runtime_->frameLoop().advance(span); }

private:
    TempFolder folder_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace rt::testing
