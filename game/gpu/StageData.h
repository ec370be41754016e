#pragma once

namespace game {

/// The design stage (640 x 960, portrait) and the real screen, with the two scale factors
/// between them. The main stage is stretched per axis, so scaleX and scaleY differ.
class StageData final {
public:
    StageData() = delete;

    /// Design size; unset (0) until frame 1 of the main stage fixes them.
    static inline double stageWidth = 0;
    static inline double stageHeight = 0;
    /// Screen size in pixels, written on every resize.
    static inline double moniterWidth = 0;
    static inline double moniterHeight = 0;
    static inline double scaleX = 1;
    static inline double scaleY = 1;
};

} // namespace game
