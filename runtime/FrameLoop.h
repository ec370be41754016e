#pragma once

#include "runtime/FrameHookHandle.h"
#include "runtime/FramePhase.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

class Clock;
class VirtualClock;
class Scheduler;
class TweenEngine;

/// Handle of a hook added to the frame loop; 0 is never handed out.
using FrameHookId = std::uint64_t;

/// The frame pulse and the order of work in a frame.
///
/// Each frame runs the phases of FramePhase in order: due timers, the display list, the GPU
/// layer, tweens, after-frame work. The loop owns only the order: the scheduler and the tween
/// engine are built in; the other phases are hooks that their owners add at set-up. Hooks of a
/// phase run in the order they were added; a hook added during a frame first runs in the next
/// frame, and a hook removed during a frame does not run again, not even later in that frame.
///
/// Frames fall at fixed points of run time: frame k after the last change of rate is due
/// k × 1000 / rate ms after that change (rounded up to a whole ms). The rate is read from the
/// rate source before each frame is placed, so a change takes effect from the next frame.
///
/// Between frames the scheduler still runs calls at their own due times (advance() moves the
/// virtual clock to each due time in turn; tick() runs what is due on the real clock). A call
/// due exactly on a frame runs in that frame's timers phase.
class FrameLoop final {
public:
    using Hook = std::function<void()>;

    /// `virtualClock` is the same object as `clock` when the runtime runs on virtual time, null
    /// on the real clock. The loop holds references; the Runtime owns all of them.
    FrameLoop(const Clock& clock, VirtualClock* virtualClock, Scheduler& scheduler, TweenEngine& tweens);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    FrameHookId addHook(FramePhase phase, Hook hook);
    void removeHook(FrameHookId id);
    /// As addHook, with the hook owned by the returned handle: it is removed when the handle goes.
    [[nodiscard]] FrameHookHandle hook(FramePhase phase, Hook fn) {
        return FrameHookHandle(*this, addHook(phase, std::move(fn)));
    }
    /// Hooks in force (not removed), for checks that a run left nothing behind.
    std::size_t hookCount() const;
    /// Expires when the loop dies; handles watch it.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    /// Frames per second when no rate source is set.
    void setFrameRate(double framesPerSecond) { ownRate_ = framesPerSecond; }
    /// The stage's frame rate, read before each frame is placed. Empty: the own rate.
    void setRateSource(std::function<double()> source) { rateSource_ = std::move(source); }
    /// The rate in force, clamped to 0.01 … 1000 frames per second.
    double frameRate() const;

    /// Runs one frame now, whatever the schedule says. A frame run from inside a frame does
    /// nothing.
    void runFrame();

    /// Virtual clock only: moves time forward by `span`, running every timer at its due time and
    /// every frame at its place, in time order. Returns false (and does nothing) on the real
    /// clock, or when called from inside a frame, a timer callback or another advance.
    bool advance(std::chrono::milliseconds span);
    /// Virtual clock only: runs time to the next `frames` frames.
    bool advanceFrames(std::uint64_t frames);

    /// Real clock: runs what is due now (the frame when its time has come, else due timers) and
    /// returns how long the caller may sleep before the next thing is due. A loop that has
    /// fallen more than a frame behind drops the missed frames rather than running a burst.
    std::chrono::milliseconds tick();

    /// Run time of the next frame.
    std::chrono::milliseconds nextFrameTime();
    std::uint64_t frameCount() const { return frameCount_; }
    /// The phase running now, if a frame is running.
    std::optional<FramePhase> currentPhase() const { return phase_; }

private:
    struct HookEntry {
        FrameHookId id;
        Hook hook;
        bool removed = false;
    };

    void runHooks(FramePhase phase);
    void compactHooks();
    /// Re-anchors the schedule when the rate changed since the last frame was placed.
    void followRate();
    std::chrono::milliseconds frameOffset(std::uint64_t index) const;

    const Clock& clock_;
    VirtualClock* virtualClock_;
    Scheduler& scheduler_;
    TweenEngine& tweens_;

    std::array<std::vector<std::unique_ptr<HookEntry>>, kFramePhaseCount> hooks_;
    FrameHookId lastHookId_ = 0;
    bool hooksDirty_ = false;

    double ownRate_ = 45.0;
    std::function<double()> rateSource_;
    double anchorRate_;
    std::chrono::milliseconds anchorTime_;
    std::uint64_t framesSinceAnchor_ = 0;

    std::uint64_t frameCount_ = 0;
    std::optional<FramePhase> phase_;
    bool inAdvance_ = false;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

} // namespace rt
