/*
 * Runs frames on a schedule counted in whole milliseconds from an anchor, each frame in the order
 * timers, display list, GPU, tweens, after-frame. tick drives it from the current time and returns
 * how long to wait; advance instead steps a virtual clock through the timers and frames inside a
 * span. Both ask nextFrameTime for the next place, and runFrame moves the schedule on. While
 * phase_ is set a frame is running, which blocks nested frames and puts off the deletion of hooks.
 */
#include "runtime/FrameLoop.h"

#include "runtime/Clock.h"
#include "runtime/Scheduler.h"
#include "runtime/TweenEngine.h"
#include "runtime/VirtualClock.h"

#include <algorithm>
#include <cmath>

namespace rt {

using std::chrono::milliseconds;

namespace {

// The lower bound keeps frameOffset from dividing by zero and makes the longest frame 100000 ms;
// the upper bound makes the shortest 1 ms.
constexpr double kMinRate = 0.01;
constexpr double kMaxRate = 1000.0;

} // namespace

// anchorRate_ comes from frameRate(), so rateSource_ and ownRate_ must be initialised before it.
FrameLoop::FrameLoop(const Clock& clock, VirtualClock* virtualClock, Scheduler& scheduler,
                     TweenEngine& tweens)
    : clock_(clock), virtualClock_(virtualClock), scheduler_(scheduler), tweens_(tweens),
      anchorRate_(frameRate()), anchorTime_(clock.runTime()) {}

FrameHookId FrameLoop::addHook(FramePhase phase, Hook hook) {
    const FrameHookId id = ++lastHookId_;
    auto entry = std::make_unique<HookEntry>();
    entry->id = id;
    entry->hook = std::move(hook);
    hooks_[static_cast<std::size_t>(phase)].push_back(std::move(entry));
    return id;
}

std::size_t FrameLoop::hookCount() const {
    std::size_t n = 0;
    for (const auto& list : hooks_) {
        // Hooks removed during a frame stay in the list until it ends, so they are left out here.
        for (const auto& entry : list)
            n += entry->removed ? 0 : 1;
    }
    return n;
}

void FrameLoop::removeHook(FrameHookId id) {
    for (auto& list : hooks_) {
        for (auto& entry : list) {
            if (entry->id == id && !entry->removed) {
                entry->removed = true;
                hooksDirty_ = true;
            }
        }
    }
    // A running hook must not be destroyed under its own feet; outside a frame nothing runs.
    if (!phase_)
        compactHooks();
}

void FrameLoop::compactHooks() {
    for (auto& list : hooks_)
        std::erase_if(list, [](const std::unique_ptr<HookEntry>& entry) { return entry->removed; });
    hooksDirty_ = false;
}

void FrameLoop::runHooks(FramePhase phase) {
    phase_ = phase;
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    // Only the hooks present when the phase began; the list may grow while they run.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry is held by pointer, so this reference survives when a hook adds another and
        // the list reallocates. Indexes hold too, as compaction waits for the end of the frame.
        HookEntry& entry = *list[i];
        if (!entry.removed)
            entry.hook();
    }
}

double FrameLoop::frameRate() const {
    const double rate = rateSource_ ? rateSource_() : ownRate_;
    // Written as a negation so that NaN, which fails every comparison, also gets the minimum.
    if (!(rate >= kMinRate))
        return kMinRate;
    return std::min(rate, kMaxRate);
}

milliseconds FrameLoop::frameOffset(std::uint64_t index) const {
    // The small slack keeps k × 1000 / rate from rounding up past a whole millisecond it hits
    // exactly (45 frames at 45 fps end at 1000 ms, not 1001).
    const double offset = static_cast<double>(index) * 1000.0 / anchorRate_;
    // Rounding up starts from the exact offset each time, so errors do not add up: at 60 fps the
    // frames fall at 17, 34 and 50 ms.
    return milliseconds{static_cast<long long>(std::ceil(offset - 1e-6))};
}

void FrameLoop::followRate() {
    const double rate = frameRate();
    if (rate == anchorRate_)
        return;
    // The anchor moves to the last place taken at the old rate before the new one applies. Three
    // frames at 60 fps from 0 put it at 50 ms; a change to 30 fps then gives 84 ms as the next
    // frame.
    anchorTime_ += frameOffset(framesSinceAnchor_);
    anchorRate_ = rate;
    framesSinceAnchor_ = 0;
}

milliseconds FrameLoop::nextFrameTime() {
    followRate();
    return anchorTime_ + frameOffset(framesSinceAnchor_ + 1);
}

void FrameLoop::runFrame() {
    if (phase_)
        return;
    // Taken before any callback runs, since a hook may change the rate. Timers and tweens then
    // share one `now` for the whole frame.
    const milliseconds scheduled = nextFrameTime();
    const milliseconds now = clock_.runTime();
    // A destructor does this so that phase_ is also cleared when a hook throws; otherwise no later
    // frame could run.
    struct FrameEnd {
        FrameLoop& loop;
        ~FrameEnd() {
            loop.phase_.reset();
            if (loop.hooksDirty_)
                loop.compactHooks();
        }
    } frameEnd{*this};

    // Set before the timers run, so that a timer callback can neither start a nested frame nor
    // destroy hooks.
    phase_ = FramePhase::Timers;
    scheduler_.runDue(now);
    runHooks(FramePhase::Timers);
    runHooks(FramePhase::DisplayList);
    runHooks(FramePhase::Gpu);
    phase_ = FramePhase::Tweens;
    tweens_.step(now);
    runHooks(FramePhase::Tweens);
    runHooks(FramePhase::AfterFrame);
    ++frameCount_;

    // A frame run ahead of its place is an extra one; the schedule stays. A frame run late takes
    // its place, and when it is later than the next place too, the schedule restarts from now.
    if (now >= scheduled) {
        ++framesSinceAnchor_;
        // At 50 fps from anchor 0, frame 1 is due at 20 ms. Run at 25, it leaves the next at 40;
        // run at 45, it has missed 40 too, so the anchor becomes 45 and the next is at 65, with no
        // burst to catch up.
        if (anchorTime_ + frameOffset(framesSinceAnchor_ + 1) <= now) {
            anchorTime_ = now;
            framesSinceAnchor_ = 0;
        }
    }
}

bool FrameLoop::advance(milliseconds span) {
    // Refuses without a virtual clock, and from inside a frame, timer or another advance, where
    // time would move under running callbacks.
    if (!virtualClock_ || phase_ || scheduler_.isRunning() || inAdvance_)
        return false;
    inAdvance_ = true;
    struct AdvanceEnd {
        bool& flag;
        ~AdvanceEnd() { flag = false; }
    } advanceEnd{inAdvance_};

    // A negative span counts as zero, which still runs whatever is already due.
    const milliseconds end = clock_.runTime() + std::max(span, milliseconds{0});
    for (;;) {
        const milliseconds frameAt = nextFrameTime();
        const auto timerAt = scheduler_.nextDue();
        // A timer due at the same moment as a frame is left to runFrame, which runs timers first.
        // Both times are read afresh each round because callbacks may change them.
        if (timerAt && *timerAt < frameAt && *timerAt <= end) {
            virtualClock_->advanceTo(*timerAt);
            scheduler_.runDue(clock_.runTime());
            continue;
        }
        if (frameAt > end)
            break;
        virtualClock_->advanceTo(frameAt);
        runFrame();
    }
    // Covers the rest of the span after the last timer or frame.
    virtualClock_->advanceTo(end);
    return true;
}

bool FrameLoop::advanceFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) {
        // Spans exactly the time to the next frame, so timers on the way run at their own times.
        // An overdue frame gives a span of zero.
        if (!advance(std::max(nextFrameTime() - clock_.runTime(), milliseconds{0})))
            return false;
    }
    return true;
}

milliseconds FrameLoop::tick() {
    const milliseconds now = clock_.runTime();
    if (now >= nextFrameTime())
        runFrame();
    else
        scheduler_.runDue(now);
    // Asked again because the callbacks above may have changed the rate or added timers.
    milliseconds next = nextFrameTime();
    if (const auto due = scheduler_.nextDue())
        next = std::min(next, *due);
    // The clock is read again to take off the time the work itself took; anything already overdue
    // gives a wait of zero.
    return std::max(next - clock_.runTime(), milliseconds{0});
}

} // namespace rt
