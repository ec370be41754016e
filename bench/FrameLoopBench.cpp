// Headless frame throughput: how many frames of virtual time the loop runs per second of real
// time with the load an idle session puts on it (a few repeating timers, one-shot delays and a
// handful of tweens).

#include "runtime/FrameLoop.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include "runtime/TweenEngine.h"
#include "tests/runtime/TestRuntime.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

void idleMinute(benchmark::State& state) {
    rt::testing::TestRuntime test;
    auto& runtime = test.runtime();
    std::vector<std::shared_ptr<rt::Timer>> timers;
    for (auto period : {1000ms, 1000ms, 30000ms, 500ms}) {
        timers.push_back(std::make_shared<rt::Timer>(period));
        timers.back()->addEventListener(rt::Timer::TIMER, [](rt::Event&) {});
        timers.back()->start();
    }
    double values[8] = {};
    std::uint64_t enterFrames = 0;
    runtime.frameLoop().addHook(rt::FramePhase::DisplayList, [&] { ++enterFrames; });

    for (auto _ : state) {
        for (auto& value : values) {
            auto tween =
                rt::Tween::create({[&value] { return value; }, [&value](double v) { value = v; }, {}},
                                  rt::Easing::backOut, 0.0, 1.0, 1.0);
            tween->addEventListener(rt::Tween::FINISH, [t = tween.get()](rt::Event&) { t->yoyo(); });
        }
        runtime.scheduler().delay(250ms, [] {});
        test.advance(60s);
        runtime.tweens().stopAll();
    }
    benchmark::DoNotOptimize(enterFrames);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(enterFrames), benchmark::Counter::kIsRate);
}
BENCHMARK(idleMinute)->Unit(benchmark::kMillisecond);

} // namespace
