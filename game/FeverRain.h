#pragma once

#include "runtime/MovieClip.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace game {

/// One falling, tappable lemon (asset "Res_fever_rain"): the shower of fever time, and the
/// single free lemons of the idle ticker, the milestone prompts and the second ending.
///
/// It falls on the GPU layer's overlay `nativeStage`, which lies above the main stage and has
/// its scale, so its place is in design units: it starts at a random x across the width, 80
/// units above the top, speeds up by 0.5 units a frame and takes itself off once it is 100
/// units below the design stage's bottom. A press takes it off and pays the per-can income
/// (at least 5 lemons) with a floating amount twice the usual size.
///
/// The lemon is the dispatcher of the events it listens to, so its listeners go with it.
class FeverRain final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_fever_rain";
    static constexpr std::chrono::milliseconds SHOW_DELAY{500};
    static constexpr double START_Y = -80;
    static constexpr double START_DY = 8;
    static constexpr double GRAVITY = 0.5;
    static constexpr double BELOW_STAGE = 100;
    static constexpr double MIN_VALUE = 5;

    /// Makes one lemon, plays the key cue and puts the lemon on the overlay 500 ms later.
    /// Null when the asset is missing.
    static std::shared_ptr<FeverRain> create();
    /// How many lemons were made in this run.
    static std::size_t createdCount();
    /// While true every falling lemon stands still (the fever tutorial).
    static bool pause();
    static void setPause(bool on);

    FeverRain();

    double dy() const { return dy_; }
    /// What a press pays now: the per-can income, at least MIN_VALUE.
    static double value();
    /// One frame of the fall.
    void fall();
    /// The press: off the overlay, paid.
    void collect();

private:
    void onAddedToStage(rt::Event& event);
    void onEnterFrame(rt::Event& event);
    void onPress(rt::Event& event);

    double dy_ = START_DY;
    bool collected_ = false;
};

} // namespace game
