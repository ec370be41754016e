#pragma once

#include <chrono>
#include <memory>

namespace rt {
class EventDispatcher;
class Timer;
} // namespace rt

namespace game {

/// The starter-pack offer: once per save record, an hour of play in which the starter pack is
/// on sale.
///
/// The offer opens at the first game start at progress stage 2 or later outside Korea mode
/// (save record `time_starter_pack` = LIMIT_TIME seconds) and counts its seconds down on a
/// local one-second tick while counting is allowed (`setEnable`, which the starter-pack button
/// switches). It ends for good when it is bought or runs out (`time_starter_pack` 0,
/// `count_starter_pack` one more). Its state lives in the save record, so the hour counts
/// across runs. CHANGE goes out on `dispatcher` after every counted second and when the offer
/// ends.
///
/// All state is static; the tick, once made, runs until the app ends.
class StarterPackManager final {
public:
    StarterPackManager() = delete;

    /// Seconds of the offer.
    static constexpr double LIMIT_TIME = 60 * 60;
    static constexpr std::chrono::milliseconds TICK{1000};

    /// At every game start: opens the offer when it never opened on this save record, and
    /// starts the tick while the offer has time left.
    static void init();
    /// Seconds left: 0 in Korea mode, when the offer ended or never opened.
    static double getTimeLeft();
    /// Allows or stops the counting.
    static void setEnable(bool on) { state().enabled_ = on; }
    /// Ends the offer (bought, or run out): saves and sends CHANGE.
    static void purchaseComplete();
    /// Opens the offer when it never opened on this save record.
    static void reset();

    /// Lives for the whole process; listeners capture weakly or remove themselves.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

private:
    static void tick();

    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        bool enabled_ = true;
    };
    static State& state();
};

} // namespace game
