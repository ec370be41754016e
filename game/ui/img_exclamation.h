#pragma once

#include "runtime/MovieClip.h"
#include "runtime/Point.h"
#include "runtime/ScheduledCall.h"

#include <chrono>

namespace game {

/// The blink of a "!" mark: it rests on frame 2, plays frames 3 to 24 every BLINK_WAIT, and
/// starts later the further right it stands (its x on the stage × 0.8 ms), so a row of marks
/// blinks one after the other.
class img_exclamation final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_img_exclamation";
    static constexpr double START_MS_PER_PIXEL = 0.8;
    static constexpr std::chrono::milliseconds BLINK_WAIT{5000};
    static constexpr int REST_FRAME = 2;
    static constexpr int LAST_FRAME = 24;

    /// The clip's origin on the stage, in screen pixels, found at its first frame.
    rt::Point p;

protected:
    void symbolReady() override;

private:
    rt::ScheduledCall next_;
};

} // namespace game
