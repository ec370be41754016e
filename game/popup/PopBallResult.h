#pragma once

#include "runtime/MovieClip.h"
#include "runtime/Scheduler.h"

#include <chrono>
#include <memory>
#include <string>

namespace rt {
struct CalendarTime;
}

namespace game {

/// The ball game's score panel: the hits of the running game (`tf_score`), the best number of
/// hits of the day (`tf_best`) and the "new" badge (`mc_new`) while the running game sets a new
/// best. A clip on the main stage, not a popup: it takes no place on the popup stack and no
/// click lock.
///
/// The day's best lives in the save record (`best_ball`, its local date `best_ball_date` and its
/// shadow `best_ball_key`); a best whose shadow disagrees with it is shown but never raised, and
/// a hit count whose shadow disagrees shows 0.
///
/// Ownership: one panel for the run, held here and made from "Res_pop_ball_result" at the first
/// `create`; the main stage holds it too while it shows.
class PopBallResult final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_pop_ball_result";
    static constexpr const char* TF_SCORE = "tf_score";
    static constexpr const char* TF_BEST = "tf_best";
    static constexpr const char* MC_NEW = "mc_new";
    /// How long the panel stays after the ball game ends.
    static constexpr std::chrono::milliseconds LEAVE_DELAY{1'000};

    /// Makes the panel on the first call, puts it on top of the main stage, refreshes it and
    /// returns it (null when the library has no panel). A leave still pending from the game
    /// before is called off, so it cannot take away the panel of this game.
    static std::shared_ptr<PopBallResult> create();
    /// Refreshes the panel when it exists.
    static void update();
    /// Takes the panel off the main stage LEAVE_DELAY later, when it exists.
    static void gameover();
    /// The run's panel, or null before the first `create`.
    static std::shared_ptr<PopBallResult> instance();

    /// A local date as the record keeps it: year, month 1-12 and day, without leading zeros
    /// ("2024-3-7").
    static std::string dateText(const rt::CalendarTime& date);
    /// Today on the device's local calendar, as `dateText` writes it.
    static std::string today();

    PopBallResult();
    ~PopBallResult() override;

    /// Shows the score and the day's best, starting a new day's best when the date has changed
    /// and raising the best (saved) when the score passes it.
    void refresh();

private:
    static void cancelLeave();
};

} // namespace game
