#pragma once

#include "runtime/Point.h"

#include <optional>

namespace game {

/// Tells a tap on a button in a drag-scrolled list (a shop row's buy button) from a drag of the
/// list: the press point is kept in screen pixels, and a pointer move that ends DRAG_DISTANCE
/// or more from it makes the press a drag. The row feeds it its own press and move events and
/// asks `isTap()` on the button's click.
///
/// Plain value type; the row owns it and its listeners.
class TapGuard final {
public:
    /// Straight-line distance, in screen pixels (before the design-stage scaling).
    static constexpr double DRAG_DISTANCE = 20;

    /// A press on the row at a stage point; it replaces any earlier press.
    void press(double stageX, double stageY) { pressPoint_ = rt::Point(stageX, stageY); }
    /// A pointer move over the row.
    void move(double stageX, double stageY);
    /// Whether a press is pending that has not turned into a drag.
    bool isTap() const { return pressPoint_.has_value(); }

private:
    std::optional<rt::Point> pressPoint_;
};

} // namespace game
