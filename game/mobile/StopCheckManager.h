#pragma once

#include "runtime/ListenerHandle.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class Stage;
class Timer;
} // namespace rt

namespace game {

/// The idle watch: a repeating minute timer and the run time of the latest touch on the stage.
/// Nothing acts on what it records.
class StopCheckManager final {
public:
    StopCheckManager() = delete;

    static constexpr std::chrono::milliseconds CHECK_PERIOD{60'000};

    /// Once per run, from the hub; later calls do nothing.
    static void init(const std::shared_ptr<rt::MovieClip>& root);
    static std::chrono::milliseconds lastTouch() { return state().lastTouch_; }

private:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        std::shared_ptr<rt::Timer> timer_;
        std::chrono::milliseconds lastTouch_{0};
        rt::ListenerHandle listener_;
    };
    static State& state();
};

} // namespace game
