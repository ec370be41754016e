#pragma once

#include "runtime/MovieClip.h"

#include <cstdint>
#include <memory>

namespace rt {
class Tween;
}

namespace game {

/// A needs bar of the HUD: the clip's art is a full bar at vertical scale 1, and the scale is
/// always `value_tmp / value_max`. Writing `setValue` moves it at once; writing the value
/// through `setTweenValue` clamps it and lets the shown value glide there (quadratic ease-out
/// over value / 100 + 0.5 s, so the time depends on the target, not on the distance), sending
/// TimeBarEvent::CHANGE at every step and TimeBarEvent::COMPLETE at the end.
///
/// Ownership: the bar owns its running tween; the tween holds the bar weakly, so a bar that
/// leaves with its frame stops gliding.
class UIBar final : public rt::MovieClip {
public:
    UIBar();
    ~UIBar() override;

    /// The top of the scale, and the value and shown value set to it.
    void init(std::uint32_t max);
    /// Value and shown value at once, without a glide and without clamping.
    void setValue(double v);
    double value() const { return value_; }
    /// Clamped to 0..value_max, then glides there.
    void setTweenValue(double v);

    double valueMax() const { return value_max_; }
    /// The value shown at this moment.
    double valueShown() const { return value_tmp_; }
    bool isGliding() const;

private:
    void show(double v);
    void stopTween();

    double value_max_ = 100;
    double value_ = 100;
    double value_tmp_ = 100;
    std::shared_ptr<rt::Tween> tw_time_;
};

} // namespace game
