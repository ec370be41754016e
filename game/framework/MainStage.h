#pragma once

#include "runtime/MovieClip.h"
#include "runtime/Rectangle.h"
#include "runtime/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt::gpu {
class GpuLayer;
}

namespace game {

/// The document class: the main timeline, whose frame scripts start the game (frames 1 to 4),
/// hand the title, naming and game entries to the hub, and run the story of the endings.
class MainStage final : public rt::MovieClip {
public:
    /// The linkage name of the main stage's symbol in the library.
    static constexpr const char* LINKAGE = "MainStage";

    /// The frames of the story: where the scenes begin, the first ending's last frame, the
    /// short ending's first frame and the second ending's last frame.
    static constexpr int FRAME_TITLE = 22;
    static constexpr int FRAME_GAME = 26;
    static constexpr int FRAME_PARK = 29;
    static constexpr int FRAME_ENDING = 30;
    static constexpr int FRAME_FIRST_ENDING_END = 360;
    static constexpr int FRAME_FAST_ENDING = 361;
    static constexpr int FRAME_ENDING_END = 463;
    static constexpr int FRAME_ENDING2 = 464;
    static constexpr int FRAME_ENDING2_END = 466;
    /// From the first ending's last frame back into play.
    static constexpr std::chrono::milliseconds RETRY_FIRST_DELAY{1'500};
    /// Where the parked counter goes at frame 29 of a first cycle: out of sight.
    static constexpr double PARKED_X = 99999;

    MainStage();
    ~MainStage() override;

    /// The GPU layer made at frame 1, and the view port handed to it.
    std::shared_ptr<rt::gpu::GpuLayer> sl;
    rt::Rectangle view_rect;

    /// Working variables of the ending frames.
    double value_first = 0;
    double value = 0;
    std::uint32_t i = 0;

    /// The resize handler: screen size and per-axis scale, perspective centre, view port and
    /// the logo's proportions.
    void update();

private:
    void onStart();
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame22();
    void frame23();
    void frame24();
    void frame25();
    void frame26();
    void frame29();
    void frame269();
    void frame357();
    void frame360();
    void frame361();
    void frame379();
    void frame402();
    void frame433();
    void frame463();
    void frame466();
    /// The ending scenes have counter instances of their own, fresh at each entry: they show
    /// the lemons as the counter rules say from the first frame on.
    void showCounter();
    /// The way back from the first ending, 1.5 s after its last frame.
    void onRetryFirst();
    void addStartUpScripts();
    void addSceneScripts();
    void addEndingScripts();

    /// Runs `fn` after `wait` unless the main stage has gone by then.
    void later(std::chrono::milliseconds wait, std::function<void()> fn);

    rt::ScheduledCall retryFirst_;
    std::vector<rt::ScheduledCall> later_;
};

} // namespace game
