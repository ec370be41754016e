#pragma once

#include "runtime/EventDispatcher.h"

#include <memory>

namespace game {

/// The back-key chain. Each press is first announced as "EVENT_BACK" on `dispatcher`, where an
/// open window or overlay may veto the default action with stopBack(); otherwise the top popup
/// closes, or in the game scene with nothing open the quit question appears. Its dispatcher
/// and veto belong to the current run (a slot of it).
class BackManager final {
public:
    BackManager() = default;

    static constexpr const char* EVENT_BACK = "EVENT_BACK";

    static rt::EventDispatcher& dispatcher();

    /// Vetoes the default action of the press being announced; only meaningful inside a
    /// listener of EVENT_BACK.
    static void stopBack();
    static void back();

private:
    static BackManager& current();

    /// Shared so that listeners may hold it weakly.
    std::shared_ptr<rt::EventDispatcher> dispatcher_ = std::make_shared<rt::EventDispatcher>();
    bool vetoed_ = false;
};

} // namespace game
