#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/ListenerHandle.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

namespace rt {
class Stage;
class KeyboardEvent;
} // namespace rt

namespace game {

/// Which keys are held down, by key code. No game rule reads it; the hub and the play logic keep
/// it listening on the stage.
class Key final {
public:
    Key() = delete;

    /// Starts listening on `stage`; a second call first detaches from the earlier stage and
    /// clears the table.
    static void init(const std::shared_ptr<rt::Stage>& stage);
    static bool isDown(std::uint32_t keyCode);
    /// Detaches and clears.
    static void remove();

private:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        std::unordered_set<std::uint32_t> held_;
        rt::ListenerHandle downListener_;
        rt::ListenerHandle upListener_;
    };
    static State& state();
};

} // namespace game
