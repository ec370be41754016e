#pragma once

#include "runtime/MovieClip.h"

#include <chrono>
#include <memory>

namespace rt {
class Timer;
}

namespace game {

/// A read-out of a value that changes with time alone (a countdown, a cooldown): it looks at
/// the value with `update()` when it comes on the stage and at every tick of its own timer
/// while there. The timer belongs to the clip and stops when the clip leaves the stage.
class PollingClip : public rt::MovieClip {
public:
    ~PollingClip() override;

    /// Shows the value as it is now.
    virtual void update() = 0;

protected:
    explicit PollingClip(std::chrono::milliseconds every);

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);

    std::unique_ptr<rt::Timer> timer_;
};

} // namespace game
