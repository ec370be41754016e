#pragma once

namespace rt {

/// The fixed order of work inside one frame.
enum class FramePhase {
    /// Due timers and delays (the scheduler), then this phase's hooks.
    Timers,
    /// The display list: enter-frame broadcast, timeline advance and frame scripts.
    DisplayList,
    /// The GPU layer's frame.
    Gpu,
    /// Tweens (the tween engine), then this phase's hooks.
    Tweens,
    /// Work delivered on the main thread after the frame (web completions, sound notices),
    /// then drawing.
    AfterFrame,
};

inline constexpr int kFramePhaseCount = 5;

} // namespace rt
