#include "game/mobile/ad/ADTimer.h"

#include "runtime/Clock.h"
#include "runtime/Runtime.h"

namespace game {

bool ADTimer::isReady() {
    if (time_.count() == 0)
        return true;
    const auto passed = rt::Runtime::current().clock().deviceTime() - time_;
    return delay - passed < std::chrono::milliseconds{0};
}

void ADTimer::updateTime() {
    time_ = rt::Runtime::current().clock().deviceTime();
}

void ADTimer::reset() {
    time_ = std::chrono::milliseconds{0};
}

} // namespace game
