#pragma once

#include "runtime/services/AppExit.h"

#include <functional>

namespace rt {

/// App exit on the desktop: posts SDL's quit event, which the window's run loop ends on, or
/// calls the handler the run loop installed (headless runs). Requests are counted for tests.
class DesktopAppExit final : public AppExit {
public:
    void exit() override;

    /// Replaces the quit event with the run loop's own handler.
    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    int requests() const { return requests_; }

private:
    std::function<void()> handler_;
    int requests_ = 0;
};

} // namespace rt
