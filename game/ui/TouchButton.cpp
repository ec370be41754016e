/*
 * Animates a button's scale in answer to mouse presses. The first ADDED event records the baseline
 * scale, after which joining the stage subscribes the press and release handlers and leaving it
 * drops them. The two handlers are linked by press_, so a release counts only after a press on
 * this button. Both go through scale(), which replaces the tweens still running.
 */
#include "game/ui/TouchButton.h"

#include "runtime/Easing.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"

namespace game {

TouchButton::TouchButton() {
    added_ = subscribe(rt::Event::ADDED, this, &TouchButton::onAdded);
    addedToStage_ = subscribe(rt::Event::ADDED_TO_STAGE, this, &TouchButton::onAddedToStage);
    removedFromStage_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &TouchButton::onRemovedFromStage);
}

TouchButton::~TouchButton() = default;

void TouchButton::able() {
    setMouseEnabled(true);
    setMouseChildren(true);
    setFilters({});
    isTouch_ = true;
}

void TouchButton::disable() {
    // The flag only reports the state through isTouch(); the two mouse setters below do the
    // blocking.
    isTouch_ = false;
    // The children too: a press on the art would otherwise still reach the button's clicks.
    setMouseEnabled(false);
    setMouseChildren(false);
}

void TouchButton::onAdded(rt::Event& event) {
    // ADDED bubbles up from the art's own children as well.
    if (event.target() != this || based_)
        return;
    based_ = true;
    sx_ = scaleX();
    sy_ = scaleY();
    added_.reset();
}

void TouchButton::onAddedToStage(rt::Event& event) {
    if (event.target() == this)
        wire();
}

void TouchButton::onRemovedFromStage(rt::Event& event) {
    if (event.target() == this)
        unwire();
}

void TouchButton::wire() {
    std::shared_ptr<rt::DisplayObject> target = getChildByName(HIT);
    if (target)
        pressListener_ = target->subscribe(rt::MouseEvent::MOUSE_DOWN, this, &TouchButton::onPress);
    else
        pressListener_ = subscribe(rt::MouseEvent::MOUSE_DOWN, this, &TouchButton::onPress);
    // The release is heard on the stage, so a pointer that slides off the button before letting go
    // still ends the press.
    if (auto* on = stage())
        releaseListener_ = on->subscribe(rt::MouseEvent::MOUSE_UP, this, &TouchButton::onRelease);
}

void TouchButton::unwire() {
    press_ = false;
    pressListener_.reset();
    releaseListener_.reset();
    // The tweens go first, since a running one would overwrite the scale set below.
    tm_.remove();
    // A button taken away mid-press or mid-spring comes back at its own size.
    setScaleX(sx_);
    setScaleY(sy_);
}

void TouchButton::onPress(rt::Event&) {
    press_ = true;
    // With a baseline of 0.5 this grows from 0.5 to 0.55; the release then runs from 0.45 to 0.5.
    scale(sx_, PRESS_SCALE * sx_, sy_, PRESS_SCALE * sy_);
}

void TouchButton::onRelease(rt::Event&) {
    if (!press_)
        return;
    press_ = false;
    scale(RELEASE_SCALE * sx_, sx_, RELEASE_SCALE * sy_, sy_);
}

void TouchButton::scale(double fromX, double toX, double fromY, double toY) {
    // A quick tap releases mid-press, and two tweens must not drive the same property.
    tm_.remove();
    // shared_from_this() needs the button to be owned by a shared_ptr already.
    auto self = std::static_pointer_cast<TouchButton>(shared_from_this());
    tm_.push(rt::Tween::create(rt::TweenTarget::property(self, "scaleX"), &rt::Easing::quadOut, fromX, toX,
                               SECONDS));
    tm_.push(rt::Tween::create(rt::TweenTarget::property(self, "scaleY"), &rt::Easing::quadOut, fromY, toY,
                               SECONDS));
}

} // namespace game
