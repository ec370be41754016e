#pragma once

#include "game/framework/Framework.h"

namespace game {

/// The design stage (640 x 960, portrait) and the real screen, with the two scale factors
/// between them. The main stage is stretched per axis, so scaleX and scaleY differ. The numbers
/// belong to the run (`current()`, a slot of it).
class StageData final {
public:
    static StageData& current() { return Framework::current().slot<StageData>(); }

    /// Design size; unset (0) until frame 1 of the main stage fixes them.
    double stageWidth = 0;
    double stageHeight = 0;
    /// Screen size in pixels, written on every resize.
    double moniterWidth = 0;
    double moniterHeight = 0;
    double scaleX = 1;
    double scaleY = 1;
};

} // namespace game
