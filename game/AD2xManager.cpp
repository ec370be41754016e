#include "game/AD2xManager.h"

#include "game/framework/Framework.h"
#include "game/utils/SharedMemory.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace game {

AD2xManager::State& AD2xManager::state() {
    return Framework::current().slot<State>();
}

namespace {

struct RunState {
    std::optional<SharedMemory> store;
    std::shared_ptr<rt::Timer> timer;
};

RunState& run() {
    return Framework::current().slot<RunState>();
}

std::chrono::milliseconds now() {
    return rt::Runtime::current().clock().deviceTime();
}

/// The stored end, or 0 when none is stored. A value spoiled by hand reads as none rather
/// than as a boost of unknown length.
std::chrono::milliseconds storedEnd() {
    const nlohmann::json& data = run().store->load();
    const auto it = data.find(AD2xManager::KEY_END_TIME);
    if (it == data.end() || !it->is_number())
        return std::chrono::milliseconds{0};
    const double end = it->get<double>();
    if (!std::isfinite(end))
        return std::chrono::milliseconds{0};
    return std::chrono::milliseconds{static_cast<std::int64_t>(end)};
}

} // namespace

// Kept by the run, so the next run starts without it.
namespace {
struct InstanceOfRun {
    const std::shared_ptr<rt::EventDispatcher> instance = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& AD2xManager::dispatcher() {
    return Framework::current().slot<InstanceOfRun>().instance;
}

void AD2xManager::start() {
    if (run().timer)
        return;
    run().store.emplace(STORE_NAME);
    run().timer = std::make_shared<rt::Timer>(CHECK_PERIOD);
    run().timer->addEventListener(rt::Timer::TIMER, [](rt::Event&) { check(); });
    run().timer->start();
}

std::chrono::milliseconds AD2xManager::getRemainingTime() {
    start();
    const auto end = storedEnd();
    if (end.count() == 0)
        return end;
    return end - now();
}

void AD2xManager::addTime(std::chrono::milliseconds span) {
    start();
    auto left = getRemainingTime();
    if (left.count() < 0)
        left = std::chrono::milliseconds{0};
    setEndTime(now() + left + span);
    check();
    dispatcher()->dispatchEvent(rt::Event(EVENT_CHANGE));
}

void AD2xManager::check() {
    const auto left = getRemainingTime();
    if (left.count() <= 0) {
        if (state().enabled_) {
            state().enabled_ = false;
            dispatcher()->dispatchEvent(rt::Event(EVENT_CHANGE));
        }
        return;
    }
    // A device clock moved back must not stretch the boost beyond its longest span.
    if (left > MAX_SPAN)
        setEndTime(now() + MAX_SPAN);
    state().enabled_ = true;
}

void AD2xManager::setEndTime(std::chrono::milliseconds end) {
    // Written at once: the end of a boost that was paid for with a video must survive the app
    // being closed, and nothing else writes this store.
    run().store->save({{KEY_END_TIME, static_cast<double>(end.count())}});
}

} // namespace game
