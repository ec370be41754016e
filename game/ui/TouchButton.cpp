#include "game/ui/TouchButton.h"

#include "game/event/EventManager.h"
#include "runtime/Easing.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"

namespace game {

TouchButton::TouchButton() {
    // The listener lives on the button itself, so the raw pointer never outlives it.
    added_ = subscribe(rt::Event::ADDED, this, &TouchButton::onAdded);
}

TouchButton::~TouchButton() = default;

void TouchButton::able() {
    setMouseEnabled(true);
    setMouseChildren(true);
    setFilters({});
    isTouch_ = true;
}

void TouchButton::disable() {
    isTouch_ = false;
    // The children too: a press on the art would otherwise still reach the button's clicks.
    setMouseEnabled(false);
    setMouseChildren(false);
}

void TouchButton::onAdded(rt::Event& event) {
    // ADDED bubbles up from the art's own children as well.
    if (event.target() != this)
        return;
    added_.reset();
    sx_ = scaleX();
    sy_ = scaleY();
    wire();
}

void TouchButton::wire() {
    wired_ = true;
    auto self = std::static_pointer_cast<TouchButton>(shared_from_this());
    std::shared_ptr<rt::DisplayObject> target = getChildByName(HIT);
    if (!target)
        target = self;
    pressTarget_ = target;
    pressListener_ = target->subscribe(rt::MouseEvent::MOUSE_DOWN, this, &TouchButton::onPress);

    std::weak_ptr<TouchButton> weak = self;
    const auto onStage = [weak](rt::ListenerId id) {
        auto button = weak.lock();
        if (!button || !button->wired_ || !button->stage())
            return;
        button->releaseListener_ = rt::ListenerHandle(*button->stage(), id);
    };
    const auto id = EventManager::stageEvent(
        self, rt::MouseEvent::MOUSE_UP,
        [weak](rt::Event&) {
            if (auto button = weak.lock())
                button->onRelease();
        },
        onStage);
    if (id != 0)
        onStage(id);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &TouchButton::onRemovedFromStage);
}

void TouchButton::unwire() {
    wired_ = false;
    press_ = false;
    pressListener_.reset();
    releaseListener_.reset();
    pressTarget_.reset();
    removed_.reset();
    tm_.remove();
}

void TouchButton::onPress(rt::Event&) {
    press_ = true;
    scale(sx_, PRESS_SCALE * sx_, sy_, PRESS_SCALE * sy_);
}

void TouchButton::onRelease() {
    if (!press_)
        return;
    press_ = false;
    scale(RELEASE_SCALE * sx_, sx_, RELEASE_SCALE * sy_, sy_);
}

void TouchButton::onRemovedFromStage(rt::Event& event) {
    if (event.target() == this)
        unwire();
}

void TouchButton::scale(double fromX, double toX, double fromY, double toY) {
    tm_.remove();
    auto self = std::static_pointer_cast<TouchButton>(shared_from_this());
    tm_.push(rt::Tween::create(rt::TweenTarget::property(self, "scaleX"), &rt::Easing::quadOut, fromX, toX,
                               SECONDS));
    tm_.push(rt::Tween::create(rt::TweenTarget::property(self, "scaleY"), &rt::Easing::quadOut, fromY, toY,
                               SECONDS));
}

} // namespace game
