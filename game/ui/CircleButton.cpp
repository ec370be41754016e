#include "game/ui/CircleButton.h"

#include "runtime/Easing.h"
#include "runtime/Tween.h"

namespace game {

CircleButton::CircleButton() {
    added_ = subscribe(rt::Event::ADDED, this, &CircleButton::onAdded);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &CircleButton::onRemovedFromStage);
}

CircleButton::~CircleButton() {
    // The engine may hold a stopped tween until its next step: its listener goes now.
    finish_.reset();
    if (tweenX_)
        tweenX_->stop();
    if (tweenY_)
        tweenY_->stop();
}

void CircleButton::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    added_.reset();
    sx_ = scaleX();
    sy_ = scaleY();
    started_ = true;
    if (pulseWanted_)
        tween();
}

void CircleButton::onRemovedFromStage(rt::Event& event) {
    if (event.target() == this)
        stop();
}

void CircleButton::tween() {
    // Before the button has a parent its baseline is not known yet; the pulse then starts when
    // it gets one.
    pulseWanted_ = true;
    if (!started_ || isPulsing())
        return;
    half(true);
}

void CircleButton::stop() {
    pulseWanted_ = false;
    if (!started_)
        return;
    finish_.reset();
    if (tweenX_)
        tweenX_->stop();
    if (tweenY_)
        tweenY_->stop();
    tweenX_.reset();
    tweenY_.reset();
    setScaleX(sx_);
    setScaleY(sy_);
}

void CircleButton::half(bool outward) {
    if (tweenX_)
        tweenX_->stop();
    if (tweenY_)
        tweenY_->stop();
    auto self = std::static_pointer_cast<CircleButton>(shared_from_this());
    const double big = PULSE_SCALE;
    const double fromX = outward ? sx_ : big * sx_;
    const double fromY = outward ? sy_ : big * sy_;
    const double toX = outward ? big * sx_ : sx_;
    const double toY = outward ? big * sy_ : sy_;
    // Each half is a fresh pair of full length: reversing a tween in place would shorten the
    // vertical one by the frame it had not yet stepped, and the two would drift apart.
    tweenX_ = rt::Tween::create(rt::TweenTarget::property(self, "scaleX"), &rt::Easing::quadInOut, fromX, toX,
                                SECONDS);
    tweenY_ = rt::Tween::create(rt::TweenTarget::property(self, "scaleY"), &rt::Easing::quadInOut, fromY, toY,
                                SECONDS);
    std::weak_ptr<CircleButton> weak = self;
    const rt::Tween* x = tweenX_.get();
    finish_ = tweenX_->subscribe(rt::Tween::FINISH, [weak, x, outward](rt::Event&) {
        auto button = weak.lock();
        if (button && button->tweenX_.get() == x)
            button->half(!outward);
    });
}

} // namespace game
