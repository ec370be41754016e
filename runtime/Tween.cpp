/*
 * A tween turns engine time into a value and pushes it to its target. start() and resume() fix
 * startTime_ and join the engine, whose step() calls then derive elapsed_ from that moment instead
 * of adding up frames. New values go through setValue(), which runs the setter and the listeners,
 * so flags are updated before it is called.
 */
#include "runtime/Tween.h"

#include "runtime/Runtime.h"
#include "runtime/TweenEngine.h"

#include <algorithm>

namespace rt {

using std::chrono::milliseconds;

Tween::Tween(TweenTarget target, EasingFunction easing, double begin, double finish, double durationSeconds)
    : Tween(Runtime::current().tweensPtr(), std::move(target), std::move(easing), begin, finish,
            durationSeconds) {}

// An empty easing becomes linear, and a negative duration becomes 0, which finishes on the first
// step.
Tween::Tween(std::weak_ptr<TweenEngine> engine, TweenTarget target, EasingFunction easing, double begin,
             double finish, double durationSeconds)
    : engine_(std::move(engine)), target_(std::move(target)),
      easing_(easing ? std::move(easing) : EasingFunction(&Easing::linear)), begin_(begin), finish_(finish),
      duration_(std::max(durationSeconds, 0.0)), position_(begin) {}

std::shared_ptr<Tween> Tween::create(TweenTarget target, EasingFunction easing, double begin, double finish,
                                     double durationSeconds) {
    auto tween =
        std::make_shared<Tween>(std::move(target), std::move(easing), begin, finish, durationSeconds);
    tween->start();
    return tween;
}

std::shared_ptr<Tween> Tween::createTo(TweenTarget target, EasingFunction easing, double finish,
                                       double durationSeconds) {
    // Read before create(), which moves the target away.
    const double begin = target.get ? target.get() : 0.0;
    return create(std::move(target), std::move(easing), begin, finish, durationSeconds);
}

void Tween::start() {
    auto engine = engine_.lock();
    if (!engine)
        return;
    const auto self = std::static_pointer_cast<Tween>(shared_from_this());
    elapsed_ = 0.0;
    startTime_ = engine->now();
    // Set before setValue() so that a change listener calling stop() has the last word.
    playing_ = true;
    finished_ = false;
    engine->add(self);
    setValue(begin_);
}

// The engine keeps its reference until its next step sweeps the tween out; elapsed_ stays at the
// last step for resume().
void Tween::stop() {
    playing_ = false;
}

void Tween::resume() {
    if (playing_ || finished_)
        return;
    auto engine = engine_.lock();
    if (!engine)
        return;
    // Backdates the start: with 0.4 s played, startTime_ is 400 ms ago, so the pause does not
    // count. Adding 0.5 rounds to the nearest millisecond.
    startTime_ = engine->now() - milliseconds{static_cast<long long>(elapsed_ * 1000.0 + 0.5)};
    playing_ = true;
    engine->add(std::static_pointer_cast<Tween>(shared_from_this()));
}

// The order of assignments matters, as each reads a field that is overwritten next; start() then
// clears elapsed_. A 0 to 100 tween at 30 after 0.5 s goes from 30 to 0 in 0.5 s.
void Tween::yoyo() {
    // A finished tween has played its whole duration, so the way back takes as long.
    finish_ = begin_;
    begin_ = position_;
    duration_ = elapsed_;
    start();
}

void Tween::step(milliseconds now) {
    if (!playing_)
        return;
    if (!target_.isAlive()) {
        playing_ = false;
        return;
    }
    const auto keepAlive = shared_from_this();
    elapsed_ = static_cast<double>((now - startTime_).count()) / 1000.0;
    if (elapsed_ < duration_) {
        // A step time before startTime_ gives a negative share, held at 0.
        const double share = std::clamp(elapsed_ / duration_, 0.0, 1.0);
        setValue(begin_ + (finish_ - begin_) * easing_(share));
        return;
    }
    // Cuts off the overshoot of the last frame, which yoyo() would otherwise take into its
    // duration.
    elapsed_ = duration_;
    // The end value is set as given, not through the curve, so chained tweens and layouts that
    // compare positions see exactly what was asked for.
    playing_ = false;
    finished_ = true;
    setValue(finish_);
    // A change listener may have called start() or yoyo(), which clears the flag; the restarted
    // tween then sends no finish event for the old run.
    if (finished_)
        dispatchEvent(Event(FINISH));
}

void Tween::setValue(double value) {
    position_ = value;
    if (target_.set)
        target_.set(value);
    dispatchEvent(Event(CHANGE));
}

} // namespace rt
