/*
 * Drives the bar's vertical scale from a shown value that can trail the real one. A glide sets the
 * real value at once, then a tween feeds `show` step by step and its events are passed on as
 * TimeBarEvents. The tween's callbacks hold the bar weakly, so they do not keep it alive.
 */
#include "game/framework/ui/UIBar.h"

#include "game/framework/ui/TimeBarEvent.h"
#include "runtime/Easing.h"
#include "runtime/Tween.h"
#include "runtime/TweenTarget.h"

#include <algorithm>

namespace game {

namespace {
constexpr std::uint32_t DEFAULT_MAX = 100;
} // namespace

UIBar::UIBar() {
    init(DEFAULT_MAX);
}

UIBar::~UIBar() {
    stopTween();
}

void UIBar::init(std::uint32_t max) {
    value_max_ = max;
    value_ = max;
    show(max);
}

void UIBar::setValue(double v) {
    value_ = v;
    show(v);
}

void UIBar::setTweenValue(double v) {
    value_ = std::clamp(v, 0.0, value_max_);
    stopTween();
    rt::TweenTarget target;
    // `shared_from_this` needs a shared_ptr to own the bar already, so this method cannot be
    // called from the constructor.
    std::weak_ptr<UIBar> weak = std::static_pointer_cast<UIBar>(shared_from_this());
    target.get = [weak] {
        auto bar = weak.lock();
        return bar ? bar->value_tmp_ : 0.0;
    };
    target.set = [weak](double shown) {
        if (auto bar = weak.lock())
            bar->show(shown);
    };
    target.alive = [weak] { return !weak.expired(); };
    // The glide's length follows the target, as the art was timed for it.
    const double seconds = value_ / 100 + 0.5;
    // Starting from the shown value lets a call made in mid-glide continue without a jump. A
    // target of 50 takes 1 s, and 0 still takes 0.5 s.
    tw_time_ = std::make_shared<rt::Tween>(target, rt::Easing::quadOut, value_tmp_, value_, seconds);
    tw_time_->addEventListener(rt::Tween::CHANGE, [weak](rt::Event&) {
        if (auto bar = weak.lock()) {
            TimeBarEvent change(TimeBarEvent::CHANGE);
            bar->dispatchEvent(change);
        }
    });
    tw_time_->addEventListener(rt::Tween::FINISH, [weak](rt::Event&) {
        if (auto bar = weak.lock()) {
            TimeBarEvent complete(TimeBarEvent::COMPLETE);
            bar->dispatchEvent(complete);
        }
    });
    tw_time_->start();
}

bool UIBar::isGliding() const {
    // A finished tween stays in `tw_time_`, so the pointer alone does not prove movement.
    return tw_time_ && tw_time_->isPlaying();
}

void UIBar::show(double v) {
    value_tmp_ = v;
    setScaleY(value_max_ > 0 ? value_tmp_ / value_max_ : 0);
}

void UIBar::stopTween() {
    if (!tw_time_)
        return;
    // Unhooked as well as stopped: the old glide must send nothing more for this bar.
    tw_time_->stop();
    tw_time_->removeAllEventListeners();
    tw_time_.reset();
}

} // namespace game
