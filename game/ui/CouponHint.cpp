#include "game/ui/CouponHint.h"

#include "runtime/Event.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"

namespace game {

CouponHint::CouponHint() = default;

// The timer cancels its pending tick when it goes.
CouponHint::~CouponHint() = default;

void CouponHint::symbolReady() {
    pick();
    timer_ = std::make_unique<rt::Timer>(PERIOD);
    timer_->addEventListener(rt::Timer::TIMER, [this](rt::Event&) { pick(); });
    timer_->start();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == this && timer_)
            timer_->stop();
    });
}

void CouponHint::pick() {
    // The same picture may come again.
    const auto frames = static_cast<std::uint64_t>(totalFrames());
    gotoAndStop(static_cast<int>(rt::Runtime::current().random().below(frames)) + 1);
}

} // namespace game
