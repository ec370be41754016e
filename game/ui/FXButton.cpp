/*
 * Runs two effects on one button: a brightness tween that reverses at each finish, and a timer
 * that adds sparkles. A sparkle goes from sparkle() through shrink() to finishSparkle(), each step
 * started by the finish of a tween from the step before. The button's list of live sparkles
 * decides who returns one to the pool, whether its own last tween or the button's departure from
 * the stage.
 */
#include "game/ui/FXButton.h"

#include "game/framework/Framework.h"
#include "game/transitions/FlashingBtn.h"
#include "game/utils/LinkageManager.h"
#include "runtime/Easing.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"

#include <algorithm>

namespace game {

namespace {

constexpr double PULSE_SECONDS = 0.5;
constexpr double GROW_SECONDS = 0.5;
constexpr double SPIN_SECONDS = 1;
constexpr double SMALL = 0.01;
// The sparkles appear within this box around the button's origin.
constexpr double SPREAD_X = 80;
constexpr double SPREAD_Y = 30;

struct Sparkles {
    ObjectPool<rt::DisplayObject> pool;
};

} // namespace

FXButton::Pool& FXButton::pool() {
    // The sparkles are the run's: a pooled sparkle never outlives it.
    auto& sparkles = Framework::current().slot<Sparkles>().pool;
    // The factory is set at the first use in a run and kept for later calls.
    if (!sparkles.onCreate)
        sparkles.onCreate = [] { return LinkageManager::getDisplayObject(SPARKLE); };
    return sparkles;
}

FXButton::FXButton() {
    // The listeners live on the button itself, so the raw pointer never outlives it.
    listen(rt::Event::ADDED, this, &FXButton::onAdded);
}

FXButton::~FXButton() {
    // Covers a button that is destroyed without having left the stage.
    if (pulse_)
        pulse_->stop();
}

void FXButton::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    // Taken off after one use, so joining another parent does not start a second timer and pulse.
    unlisten(rt::Event::ADDED, this, &FXButton::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &FXButton::onRemovedFromStage);
    running_ = true;
    // Sets up the pool now, ahead of the first timer tick.
    pool();

    auto self = std::static_pointer_cast<FXButton>(shared_from_this());
    std::weak_ptr<FXButton> weak = self;
    timer_ = std::make_shared<rt::Timer>(SPARKLE_PERIOD);
    timer_->addEventListener(rt::Timer::TIMER, [weak](rt::Event&) {
        if (auto button = weak.lock())
            button->sparkle();
    });
    timer_->start();

    highlight_ = std::make_shared<FlashingBtn>(self, getChildByName(HIT));

    rt::TweenTarget glow;
    glow.get = [weak] {
        auto button = weak.lock();
        return button ? button->value_ : 0.0;
    };
    glow.set = [weak](double v) {
        if (auto button = weak.lock())
            button->setValue(v);
    };
    glow.alive = [weak] { return !weak.expired(); };
    pulse_ = rt::Tween::create(std::move(glow), &rt::Easing::quadOut, 0, GLOW, PULSE_SECONDS);
    // A raw pointer identifies the tween without owning it; a shared one, held by the tween's own
    // listener, would keep the tween alive in a cycle. The comparison below ignores a finish from
    // a tween that is no longer the button's pulse.
    const rt::Tween* pulse = pulse_.get();
    pulse_->addEventListener(rt::Tween::FINISH, [weak, pulse](rt::Event&) {
        auto button = weak.lock();
        if (button && button->pulse_.get() == pulse)
            button->pulse_->yoyo();
    });
}

void FXButton::onRemovedFromStage(rt::Event& event) {
    if (event.target() != this)
        return;
    unlisten(rt::Event::REMOVED_FROM_STAGE, this, &FXButton::onRemovedFromStage);
    running_ = false;
    if (timer_)
        timer_->stop();
    timer_.reset();
    if (pulse_)
        pulse_->stop();
    pulse_.reset();
    // The tweens go before the sparkles are returned, so that none still changes an instance which
    // another button may have taken from the pool.
    tm_.remove();
    // Frozen half-grown sparkles would otherwise stay on the button and out of the pool for
    // good.
    for (const auto& s : std::vector(sparkles_)) {
        // The loop walks a copy, since removing a child can run listeners that change the list.
        removeChild(s.get());
        pool().returnInstance(s);
    }
    sparkles_.clear();
}

void FXButton::setValue(double v) {
    value_ = v;
    setFilters({FlashingBtn::FLASHING_MATRIX(v)});
}

void FXButton::sparkle() {
    auto s = pool().getInstance();
    if (!s) {
        // No art for it: nothing to show, and nothing to keep out of the pool.
        pool().returnInstance(s);
        return;
    }
    auto& random = rt::Runtime::current().random();
    // Maps a draw onto both sides of the origin: 0.25 gives x = 0.25 * 160 - 80 = -40 and, for the
    // next line, y = 0.25 * 60 - 30 = -15.
    s->setX(random.next() * 2 * SPREAD_X - SPREAD_X);
    s->setY(random.next() * 2 * SPREAD_Y - SPREAD_Y);
    // A pooled sparkle still has the size and angle of its last use, so both are reset before it
    // is added.
    s->setScaleX(SMALL);
    s->setScaleY(SMALL);
    s->setRotation(0);
    addChild(s);
    sparkles_.push_back(s);

    // Both scale tweens last equally long; just this one gets a finish listener, so shrink() runs
    // once per sparkle.
    auto grow = rt::Tween::create(rt::TweenTarget::property(s, "scaleX"), &rt::Easing::linear, SMALL, 1,
                                  GROW_SECONDS);
    tm_.push(grow);
    tm_.push(rt::Tween::create(rt::TweenTarget::property(s, "scaleY"), &rt::Easing::linear, SMALL, 1,
                               GROW_SECONDS));
    // One full turn takes 1 s, the 0.5 s of growing plus the 0.5 s of shrinking, so the spin
    // carries on across both halves.
    tm_.push(rt::Tween::create(rt::TweenTarget::property(s, "rotation"), &rt::Easing::linear, 0, 360,
                               SPIN_SECONDS));
    // The button owns the tweens through tm_, so a strong capture in their listeners would keep
    // the button alive in a circle.
    std::weak_ptr<FXButton> weak = std::static_pointer_cast<FXButton>(shared_from_this());
    std::weak_ptr<rt::DisplayObject> weakSparkle = s;
    grow->addEventListener(rt::Tween::FINISH, [weak, weakSparkle](rt::Event&) {
        auto button = weak.lock();
        auto sparkle = weakSparkle.lock();
        if (button && sparkle)
            button->shrink(sparkle);
    });
}

void FXButton::shrink(const std::shared_ptr<rt::DisplayObject>& sparkle) {
    auto x = rt::Tween::create(rt::TweenTarget::property(sparkle, "scaleX"), &rt::Easing::linear, 1, SMALL,
                               GROW_SECONDS);
    // The spin begun in sparkle() is still running, so this half adds scale tweens alone.
    tm_.push(x);
    tm_.push(rt::Tween::create(rt::TweenTarget::property(sparkle, "scaleY"), &rt::Easing::linear, 1, SMALL,
                               GROW_SECONDS));
    std::weak_ptr<FXButton> weak = std::static_pointer_cast<FXButton>(shared_from_this());
    std::weak_ptr<rt::DisplayObject> weakSparkle = sparkle;
    x->addEventListener(rt::Tween::FINISH, [weak, weakSparkle](rt::Event&) {
        auto button = weak.lock();
        auto s = weakSparkle.lock();
        if (button && s)
            button->finishSparkle(s);
    });
}

void FXButton::finishSparkle(const std::shared_ptr<rt::DisplayObject>& sparkle) {
    const auto it = std::find(sparkles_.begin(), sparkles_.end(), sparkle);
    // A sparkle missing from the list has already been handed back, and returning it again could
    // let the pool give one instance to two users.
    if (it == sparkles_.end())
        return;
    sparkles_.erase(it);
    removeChild(sparkle.get());
    pool().returnInstance(sparkle);
}

} // namespace game
