#pragma once

#include "game/utils/TweenManager.h"
#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <memory>

namespace game {

/// The press feedback of the game's buttons: pressed, the button grows to 110 % in 0.2 s;
/// released anywhere on the stage, it drops at once to 90 % and grows back to 100 % in 0.2 s
/// (quadratic ease-out both ways). It only animates: what a click does belongs to the subclass
/// or to the screen that owns the button. Base of the HUD and shop buttons with code of their
/// own, and the class of the plain buy buttons of the shop rows.
///
/// The art may hold a child named "hit": then only presses on it count.
///
/// Wiring: the button takes its scale baseline when it first joins a parent (a timeline poses a
/// placed instance just before adding it, so the baseline is the scale the art gives it) and
/// keeps it, whatever scale other code gives the button later. It listens while it is on the
/// stage: leaving the stage unwires it and puts it back at its baseline, even mid-press, and a
/// return to the stage (a pooled shop row reused) wires it again.
///
/// Ownership: the button's registrations and tweens are its own.
class TouchButton : public rt::MovieClip {
public:
    static constexpr const char* HIT = "hit";
    static constexpr double PRESS_SCALE = 1.1;
    static constexpr double RELEASE_SCALE = 0.9;
    static constexpr double SECONDS = 0.2;

    TouchButton();
    ~TouchButton() override;

    /// Touchable again: presses on, every colour filter removed.
    void able();
    /// Untouchable: neither the button nor its children take presses.
    void disable();
    bool isTouch() const { return isTouch_; }

    /// The scale baseline (1 until the button first joins a parent).
    double baseScaleX() const { return sx_; }
    double baseScaleY() const { return sy_; }
    bool isPressed() const { return press_; }

private:
    void onAdded(rt::Event& event);
    void onAddedToStage(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void wire();
    void unwire();
    void onPress(rt::Event& event);
    void onRelease(rt::Event& event);
    void scale(double fromX, double toX, double fromY, double toY);

    bool isTouch_ = true;
    bool press_ = false;
    bool based_ = false;
    double sx_ = 1;
    double sy_ = 1;
    TweenManager tm_;
    rt::ListenerHandle added_;
    rt::ListenerHandle addedToStage_;
    rt::ListenerHandle removedFromStage_;
    rt::ListenerHandle pressListener_;
    rt::ListenerHandle releaseListener_;
};

} // namespace game
