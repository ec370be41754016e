#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// A rain drop in a screen's art: when it comes on the stage it takes a random place on the top
/// edge, a random frame of its clip and a random fall step, then falls by that step every frame
/// and takes itself off its parent once it is more than 100 units below the stage.
///
/// A front drop falls faster and looks bigger; nothing in the game sets `front`. The drop is the
/// dispatcher of the events it listens to, so its listeners go with it.
class Rain final : public rt::MovieClip {
public:
    static constexpr double STAGE_WIDTH = 640;
    static constexpr double START_Y = -80;
    static constexpr double BELOW_STAGE = 100;

    Rain();

    bool front = false;
    /// The fall per frame, drawn when the drop comes on the stage.
    double dy() const { return dy_; }

    /// One frame of the fall (its frame listener runs it while on the stage).
    void fall();

private:
    void onAddedToStage(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void onEnterFrame(rt::Event& event);

    double dy_ = 0;
    rt::ListenerHandle enterFrame_;
};

} // namespace game
