#pragma once

#include "runtime/EventDispatcher.h"

#include <memory>

namespace game {

/// The back-key chain. Each press is first announced as "EVENT_BACK" on `dispatcher`, where an
/// open window or overlay may veto the default action with stopBack(); otherwise the top popup
/// closes, or in the game scene with nothing open the quit question appears.
class BackManager final {
public:
    BackManager() = delete;

    static constexpr const char* EVENT_BACK = "EVENT_BACK";

    static rt::EventDispatcher& dispatcher();

    /// Vetoes the default action of the press being announced; only meaningful inside a
    /// listener of EVENT_BACK.
    static void stopBack();
    static void back();

private:
    static inline bool vetoed_ = false;
};

} // namespace game
