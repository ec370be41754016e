#include "bench/BusyScene.h"
#include "runtime/FontLibrary.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

using bench::BusyScene;

// The busy frame, and the same frame with `range(0)` copies of its objects: the cost per object
// should not grow with their number.
void BM_RenderBusyFrame(benchmark::State& state) {
    BusyScene scene(static_cast<int>(state.range(0)));
    rt::render::Canvas canvas(640, 960);
    rt::render::Renderer renderer(rt::FontLibrary::instance());
    // Warm the caches, as a running game has them.
    for (int frame = 0; frame < 3; ++frame) {
        scene.step(frame);
        renderer.renderFrame(canvas, *scene.stage);
    }
    int frame = 2;
    for (auto _ : state) {
        scene.step(++frame);
        renderer.renderFrame(canvas, *scene.stage);
        benchmark::DoNotOptimize(canvas.data());
    }
    const auto objects = static_cast<double>(renderer.stats().objects);
    state.counters["objects"] = objects;
    state.counters["shapeMB"] = static_cast<double>(renderer.shapes().cachedMaskBytes()) / (1 << 20);
    state.counters["textMB"] = static_cast<double>(renderer.text().cachedBytes()) / (1 << 20);
    state.counters["patchMB"] = static_cast<double>(renderer.patches().cachedBytes()) / (1 << 20);
    state.counters["perObject"] =
        benchmark::Counter(objects * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderBusyFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The floor of any frame: copying one finished 640 x 960 frame.
void BM_FrameCopy(benchmark::State& state) {
    rt::render::Canvas from(640, 960), to(640, 960);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), std::size_t(640) * 960 * sizeof(rt::render::Pixel));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond);

} // namespace
