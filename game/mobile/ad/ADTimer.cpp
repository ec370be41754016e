/*
 * Compares the device clock with one time stored per run, where zero stands for nothing recorded.
 */
#include "game/mobile/ad/ADTimer.h"

#include "game/framework/Framework.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"

namespace game {

ADTimer::State& ADTimer::state() {
    return Framework::current().slot<State>();
}

bool ADTimer::isReady() {
    if (state().time_.count() == 0)
        return true;
    const auto passed = rt::Runtime::current().clock().deviceTime() - state().time_;
    // After 59,000 ms the difference is 1,000, not ready; after 60,001 it is -1, ready.
    return delay - passed < std::chrono::milliseconds{0};
}

void ADTimer::updateTime() {
    state().time_ = rt::Runtime::current().clock().deviceTime();
}

} // namespace game
