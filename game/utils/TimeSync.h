#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace rt {
class EventDispatcher;
class MovieClip;
} // namespace rt

namespace game {

/// The server clock: the wall clock of every rule that must not follow the device's own clock
/// (the fever cooldown, the lemon bonus, the daily gift, the spacing of milestone prompts).
///
/// It asks the maker's service for the time (GET SERVER_BASE_URL + PATH with a `dummy`
/// cache-breaker; the answer's `Result.Timestamp`, epoch ms) at start-up and at every return of
/// the app to the foreground, and counts whole seconds on a local tick in between; time in the
/// background is not counted. Every ten counted seconds its value is written to the small store
/// "velloran.utils.TimeSync" (key `time_server`), where the next run starts from.
///
/// Until the first answer of a run a failed request sets the clock to the device clock; after
/// an answer failures leave it counting on from that answer. Up to two retries follow a
/// failure, 1 s and then 2 s later; after three failures in a row only an activation asks
/// again.
///
/// All state is static; `init` starts it once per run and nothing stops it.
class TimeSync final {
public:
    TimeSync() = delete;

    static constexpr const char* STORE_NAME = "velloran.utils.TimeSync";
    static constexpr const char* KEY_TIME = "time_server";
    static constexpr const char* PATH = "/server/timestamp.php";
    static constexpr std::chrono::milliseconds TICK{1000};
    /// The clock is written to the store whenever the counted time reaches a multiple of this.
    static constexpr std::chrono::milliseconds STORE_PERIOD{10'000};
    /// Failures in a row after which no retry is scheduled.
    static constexpr int RETRY_LIMIT = 3;

    /// Once per run, after the hub's activation handlers: hears the activation events of
    /// `root`, starts the tick, sends the first request and starts from the stored value.
    static void init(const std::shared_ptr<rt::MovieClip>& root);
    /// The clock in epoch milliseconds; it moves in steps of TICK.
    static double getTime();
    /// An answer from the service has arrived in this run (readable or not).
    static bool isEnable() { return state().enabled_; }
    /// Runs `func` now when the clock is known (`isEnable()`), otherwise once, at the next
    /// answer whose time could be read.
    static void initEvent(std::function<void()> func);
    /// Sends COMPLETE after every answer whose time could be read. Lives for the process.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

private:
    static void load();
    static void answered(const std::string& body);
    static void failed();
    static void tick();
    static void onActivate();
    static void onDeactivate();

    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        bool enabled_ = false;
    };
    static State& state();
};

} // namespace game
