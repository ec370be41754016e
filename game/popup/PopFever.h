#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace rt {
class Timer;
}

namespace game {

class FeverRain;
class FlashingBtn;

/// Fever time: a window that waits for a tap ("wait", frame 31), then lets 30 lemons fall over
/// the whole screen (from frame 74 on) and closes itself once all 30 have left the overlay,
/// tapped or fallen out. It owns the cooldown (FeverCooldown, on the server clock): fever time
/// is ready again after 3 to 240 minutes, by the fevers started that day.
///
/// Not a window of the popup stack: the back key leaves it, and it stays across scene changes
/// until its lemons are gone. It holds the GPU field's click lock while it lives.
///
/// The run's fever state (the open window, whether a fever runs, `dispatch`) is reached through
/// the static accessors.
class PopFever : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_pop_fever";
    static constexpr const char* LABEL_WAIT = "wait";
    static constexpr int FRAME_WAIT = 31;
    static constexpr int FRAME_RAIN = 74;
    static constexpr std::size_t COUNT_TOTAL = 30;
    static constexpr std::chrono::milliseconds SPAWN_PERIOD{100};
    static constexpr std::chrono::milliseconds TUTORIAL_TIME{2000};
    static constexpr std::chrono::milliseconds RATE_DELAY{500};
    static constexpr double TUTORIAL_Y = 300;
    static constexpr const char* TUTORIAL_HAND = "Res_mc_tutori_ball";
    /// Sent on `dispatch()`.
    static constexpr const char* EVENT_INIT = "init";
    static constexpr const char* EVENT_COMPLETE = "complete";

    /// Opens the window when fever time is ready (stamping the first opening when none was
    /// stamped) and none is open; null when the cooldown still runs.
    static std::shared_ptr<PopFever> create();
    /// Milliseconds until fever time is ready; 0 or less: ready.
    static double getNeedTime();
    /// The current cooldown in milliseconds.
    static double getTodayTime();
    static std::shared_ptr<PopFever> pop();
    static bool isFeverNow();
    /// Sends EVENT_INIT at the tap that starts the rain and EVENT_COMPLETE when the window goes.
    static const std::shared_ptr<rt::EventDispatcher>& dispatch();

    PopFever();
    ~PopFever() override;

    bool rainEnabled() const { return rain_; }
    std::size_t created() const { return created_; }
    std::size_t left() const { return left_; }

protected:
    /// Frame 31: the window waits, flashing.
    void onWait();
    /// Frame 74: the lemons start.
    void onRain();

private:
    void onClick(rt::Event& event);
    void onSpawn(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void onWatchFrame(rt::Event& event);
    void spawn(bool tutorial);
    void lemonLeft();
    void endTutorial();
    void close();

    bool rain_ = false;
    bool closed_ = false;
    std::size_t created_ = 0;
    std::size_t left_ = 0;
    std::shared_ptr<rt::Timer> timer_;
    std::shared_ptr<FlashingBtn> flashing_;
    std::weak_ptr<FeverRain> watched_;
    std::shared_ptr<rt::DisplayObject> hand_;
    bool tutorialRunning_ = false;
    rt::ScheduledCall tutorialEnd_;
    std::vector<rt::ListenerHandle> lemonListeners_;
};

} // namespace game
