#pragma once

#include <chrono>
#include <memory>

namespace rt {
class EventDispatcher;
}

namespace game {

/// The double-earnings boost that rewarded videos grant: while it runs every income total of
/// the game is doubled.
///
/// Only the boost's end is kept, on the device clock, in the small store "AD2xManager" (key
/// `endtime_ad2x`, epoch milliseconds), so a boost goes on across a restart of the app. What is
/// left is capped at MAX_SPAN. A check once a second notices the end of a running boost.
///
/// All state is static. The manager starts itself at the first `getRemainingTime` or `addTime`
/// of a run (opening the store and starting the check); `isEnable` does not start it, so the
/// boost reads as off until something has asked for the time left and one check has run.
class AD2xManager final {
public:
    AD2xManager() = delete;

    static constexpr const char* STORE_NAME = "AD2xManager";
    static constexpr const char* KEY_END_TIME = "endtime_ad2x";
    /// Sent on `dispatcher` after every `addTime` and when the check sees a running boost end.
    static constexpr const char* EVENT_CHANGE = "EVENT_CHANGE";
    /// The most that may be left.
    static constexpr std::chrono::milliseconds MAX_SPAN{35 * 60 * 1000};
    static constexpr std::chrono::milliseconds CHECK_PERIOD{1000};

    /// The end minus now on the device clock: negative once the boost has ended, 0 when no
    /// boost was ever granted on this device. Starts the manager.
    static std::chrono::milliseconds getRemainingTime();
    /// Extends the boost by `span` from now, or from its end while it still runs; the total
    /// left is capped at MAX_SPAN. Starts the manager, switches the boost on at once and sends
    /// EVENT_CHANGE. The new end is written to the device at once.
    static void addTime(std::chrono::milliseconds span);
    /// The boost runs, as the last check saw it.
    static bool isEnable() { return state().enabled_; }

    /// Lives for the whole process; listeners capture weakly or remove themselves.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

private:
    static void start();
    static void check();
    static void setEndTime(std::chrono::milliseconds end);

    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        bool enabled_ = false;
    };
    static State& state();
};

} // namespace game
