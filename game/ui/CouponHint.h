#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

#include <chrono>
#include <memory>

namespace rt {
class Timer;
}

namespace game {

/// A clip of alternative pictures placed in the art (beside the options window's coupon
/// button): it shows one at random and another every 5 seconds while it is on the stage.
class CouponHint final : public rt::MovieClip {
public:
    static constexpr std::chrono::milliseconds PERIOD{5'000};

    CouponHint();
    ~CouponHint() override;

protected:
    void symbolReady() override;

private:
    void pick();

    std::unique_ptr<rt::Timer> timer_;
};

} // namespace game
