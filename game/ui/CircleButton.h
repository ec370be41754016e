#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/Sprite.h"

#include <memory>

namespace rt {
class Tween;
}

namespace game {

/// A button that pulses without end, growing to 105 % and back every 0.34 s (quadratic
/// ease-in-out): the naming screen's random-name button ("Res_btn_retry2").
///
/// The pulse starts when the button first joins a parent (unless `stop()` came first), from the
/// scale the art gives it, which stays its baseline. `stop()` (and leaving the stage) ends the pulse and puts
/// that scale back exactly; `tween()` starts a new pulse.
///
/// Ownership: the button owns its two tweens; they hold it weakly.
class CircleButton final : public rt::Sprite {
public:
    static constexpr double PULSE_SCALE = 1.05;
    static constexpr double SECONDS = 0.34;

    CircleButton();
    ~CircleButton() override;

    /// Starts the pulse unless it runs already.
    void tween();
    /// Ends the pulse and restores the baseline scale.
    void stop();
    bool isPulsing() const { return tweenX_ != nullptr; }

    double baseScaleX() const { return sx_; }
    double baseScaleY() const { return sy_; }

private:
    void onAdded(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    /// One half of the pulse: out to the large scale or back to the baseline.
    void half(bool outward);

    double sx_ = 1;
    double sy_ = 1;
    bool started_ = false;
    /// Construction asks for the pulse; a `stop()` before the first parent calls it off.
    bool pulseWanted_ = true;
    std::shared_ptr<rt::Tween> tweenX_;
    std::shared_ptr<rt::Tween> tweenY_;
    rt::ListenerHandle finish_;
    rt::ListenerHandle added_;
    rt::ListenerHandle removed_;
};

} // namespace game
