/*
 * Keeps a clock as two parts, a base time and the seconds counted since, and reads it as their
 * sum. The base comes from the store at first, then from the service's answer or, before any
 * answer, from the device. A one-second timer advances the count and now and then saves the sum,
 * while activation events stop and restart that timer and ask the service again. The state sits in
 * slots of the current Framework, and init has to fill the store and timer before a tick can use
 * them.
 */
#include "game/utils/TimeSync.h"

#include "game/event/EventManager.h"
#include "game/framework/Framework.h"
#include "game/utils/SharedMemory.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/JsonReader.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "runtime/Timer.h"
#include "runtime/net/HttpClient.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

TimeSync::State& TimeSync::state() {
    return Framework::current().slot<State>();
}

namespace {

using std::chrono::milliseconds;

/// Times outside this range are no epoch milliseconds a clock can hold exactly (2^53 ms lies
/// some 285 000 years ahead); an answer or a store holding one is not trusted.
constexpr double LATEST_TIME = 9007199254740992.0;

struct RunState {
    std::optional<SharedMemory> store;
    std::shared_ptr<rt::Timer> timer;
    std::weak_ptr<rt::MovieClip> root;
    std::vector<rt::ListenerHandle> rootListeners;
    milliseconds base{0};
    milliseconds counted{0};
    bool loading = false;
    int retries = 0;
    rt::HttpClient::RequestId request = 0;
    rt::ScheduledCall retry;
    rt::ListenerHandle tick;

    RunState() = default;
    // A copy would cancel the shared request when it died, so the state stays in its slot and is
    // not copied.
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;
    // An answer must not come to a run that has ended.
    ~RunState() {
        // The runtime may already be gone when the slot is destroyed, hence tryCurrent.
        if (auto* runtime = rt::Runtime::tryCurrent())
            runtime->http().cancel(request);
    }
};

RunState& run() {
    return Framework::current().slot<RunState>();
}

std::optional<milliseconds> readTime(const nlohmann::json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double ms = value.get<double>();
    // The range test has to come before the cast below: converting a double that int64 cannot hold
    // is undefined. A fraction is dropped, so 1500.9 becomes 1500 ms.
    if (!std::isfinite(ms) || ms < 0 || ms > LATEST_TIME)
        return std::nullopt;
    return milliseconds{static_cast<std::int64_t>(ms)};
}

milliseconds deviceNow() {
    return rt::Runtime::current().clock().deviceTime();
}

} // namespace

// Kept by the run, so the next run starts without it.
namespace {
struct MadeOfRun {
    const std::shared_ptr<rt::EventDispatcher> made = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& TimeSync::dispatcher() {
    return Framework::current().slot<MadeOfRun>().made;
}

void TimeSync::init(const std::shared_ptr<rt::MovieClip>& root) {
    RunState& state = run();
    // The timer doubles as the mark that init has run; a second call would otherwise add a second
    // set of listeners.
    if (state.timer)
        return;
    state.root = root;
    state.store.emplace(STORE_NAME);
    state.timer = std::make_shared<rt::Timer>(TICK);
    state.timer->start();
    state.tick = state.timer->subscribe(rt::Timer::TIMER, [](rt::Event&) { tick(); });
    if (root) {
        state.rootListeners.push_back(root->subscribe(rt::Event::ACTIVATE, [](rt::Event&) { onActivate(); }));
        state.rootListeners.push_back(
            root->subscribe(rt::Event::DEACTIVATE, [](rt::Event&) { onDeactivate(); }));
    }
    load();
    const nlohmann::json& stored = state.store->load();
    if (const auto it = stored.find(KEY_TIME); it != stored.end()) {
        // A missing, unusable or zero stored time leaves the base untouched.
        if (const auto time = readTime(*it); time && time->count() != 0)
            state.base = *time;
    }
}

double TimeSync::getTime() {
    return static_cast<double>((run().base + run().counted).count());
}

void TimeSync::initEvent(std::function<void()> func) {
    if (!func)
        return;
    // Failed requests send no COMPLETE, so a waiting func stays waiting through them. The flag is
    // set before COMPLETE goes out, so a func passed in from a COMPLETE listener runs at once.
    if (TimeSync::state().enabled_) {
        func();
        return;
    }
    EventManager::instantEvent(dispatcher(), rt::Event::COMPLETE,
                               [func = std::move(func)](rt::Event&) { func(); });
}

void TimeSync::load() {
    RunState& state = run();
    // A scheduled retry and an activation can both lead here; the one that comes while a request
    // is under way does nothing.
    if (state.loading)
        return;
    auto& http = rt::Runtime::current().http();
    http.cancel(state.request);
    const std::string url = rt::Runtime::current().settings().getString("SERVER_BASE_URL") + PATH;
    state.loading = true;
    state.request =
        http.get(url, {{"dummy", std::to_string(deviceNow().count())}}, [](const rt::HttpResponse& response) {
            run().request = 0;
            if (response.ok())
                answered(response.body);
            else
                failed();
        });
}

void TimeSync::answered(const std::string& body) {
    RunState& state = run();
    // Any answer counts, readable or not: the service is reachable, so the retries start over.
    TimeSync::state().enabled_ = true;
    state.loading = false;
    state.retries = 0;
    std::string why;
    // Nesting from outside is refused before anything copies it.
    const auto answer = rt::JsonReader::parse(body, why).value_or(nlohmann::json());
    if (!answer.is_object())
        return;
    const auto result = answer.find("Result");
    if (result == answer.end() || !result->is_object())
        return;
    const auto stamp = result->find("Timestamp");
    const auto time = stamp == result->end() ? std::nullopt : readTime(*stamp);
    // A Result without a usable Timestamp leaves the clock as it was, as an unreadable answer does.
    if (!time)
        return;
    // The count belongs to the old base, so both change together, before COMPLETE, and listeners
    // read the new time. With base 1000000 and count 7000 the clock shows 1007000; an answer of
    // 1020000 makes it 1020000, not 1027000.
    state.base = *time;
    state.counted = milliseconds{0};
    dispatcher()->dispatchEvent(rt::Event(rt::Event::COMPLETE));
}

void TimeSync::failed() {
    RunState& state = run();
    state.loading = false;
    // After an answer the base came from the service, or the clock was left as it was, so a later
    // failure must not replace it with the device's time.
    if (!TimeSync::state().enabled_) {
        state.base = deviceNow();
        state.counted = milliseconds{0};
    }
    state.retries += 1;
    // The first failure waits 1 x TICK, the second 2 x TICK, and the third stops here. The count
    // is cleared by an answer alone, so a request sent by a later activation gets no retry if it
    // fails too.
    if (state.retries >= RETRY_LIMIT)
        return;
    state.retry = rt::Runtime::current().scheduler().schedule(TICK * state.retries, [] { load(); });
}

void TimeSync::tick() {
    RunState& state = run();
    state.counted += TICK;
    // The count restarts at zero with each usable answer, so the save comes ten ticks after that
    // answer, whatever had been counted before.
    if (state.counted % STORE_PERIOD == milliseconds{0})
        state.store->save({{KEY_TIME, getTime()}});
}

void TimeSync::onActivate() {
    if (run().timer)
        run().timer->start();
    // The ticks missed in the background are not made up, so after five minutes away the clock
    // runs five minutes behind until this request is answered.
    load();
}

void TimeSync::onDeactivate() {
    if (run().timer)
        run().timer->stop();
}

} // namespace game
