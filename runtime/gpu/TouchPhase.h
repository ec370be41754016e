#pragma once

namespace rt::gpu {

/// Where a touch is in its life: pressed, moving while pressed, lifted.
enum class TouchPhase { Began, Moved, Ended };

/// "began", "moved", "ended".
const char* touchPhaseName(TouchPhase phase);

} // namespace rt::gpu
