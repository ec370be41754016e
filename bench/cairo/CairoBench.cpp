// The peer of the render benchmarks: cairo drawing the same display trees, frame for frame,
// in a program of its own (built only where cairo is installed; scripts/bench installs it).

#include "bench/BusyScene.h"
#include "bench/HeadlessGame.h"
#include "bench/cairo/CairoDrawer.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void BM_CairoGameScene(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    bench::HeadlessGame game;
    game.toGame();
    bench::CairoDrawer cairo(640, 960);
    for (auto _ : state) {
        game.loop().advanceFrames(1);
        cairo.drawFrame(*game.host().stage());
    }
    if (const char* file = std::getenv("QUILLFEN_CAIRO_FRAME"))
        cairo_surface_write_to_png(cairo.surface(), file);
}
BENCHMARK(BM_CairoGameScene)->Unit(benchmark::kMillisecond);

void BM_CairoBusyFrame(benchmark::State& state) {
    bench::BusyScene scene(static_cast<int>(state.range(0)));
    bench::CairoDrawer cairo(640, 960);
    for (int frame = 0; frame < 3; ++frame) {
        scene.step(frame);
        cairo.drawFrame(*scene.stage);
    }
    int frame = 2;
    for (auto _ : state) {
        scene.step(++frame);
        cairo.drawFrame(*scene.stage);
    }
    // The same count as the renderer's: every object visited, the stage included.
    std::size_t objects = 1 + scene.stage->children().size();
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["perObject"] =
        benchmark::Counter(static_cast<double>(objects) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CairoBusyFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
