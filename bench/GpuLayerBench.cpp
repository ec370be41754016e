// The GPU layer's share of a headless frame: a play field of a few hundred objects, a dozen
// playing clips with keyed instances and a few enter-frame listeners, as the pet and the ball
// put on it. The game aims at tens of thousands of headless frames per second.

#include "runtime/FrameLoop.h"
#include "runtime/Stage.h"
#include "runtime/gpu/ClipSymbol.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "tests/runtime/TestRuntime.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::gpu::ClipSymbol;

std::shared_ptr<const ClipSymbol> walkingSymbol() {
    std::vector<ClipSymbol::Placement> parts;
    for (int i = 0; i < 8; ++i) {
        ClipSymbol::Placement p;
        p.kind = ClipSymbol::Kind::Quad;
        p.width = p.height = 10;
        p.from = 1 + i % 4;
        p.to = 24;
        ClipSymbol::Pose a, b;
        b.x = 10 * i;
        b.rotation = 0.5;
        p.keys = {{1, a}, {24, b}};
        parts.push_back(p);
    }
    return std::make_shared<const ClipSymbol>("walker", 24,
                                              std::vector<ClipSymbol::Sequence>{{"walk", 1, 24}},
                                              std::vector<int>{}, std::move(parts));
}

void gpuFrames(benchmark::State& state) {
    rt::testing::TestRuntime test;
    auto stage = std::make_shared<rt::Stage>(640, 960);
    auto layer = std::make_shared<rt::gpu::GpuLayer>(
        stage, [] { return std::make_shared<rt::gpu::GpuSprite>(); }, rt::Rectangle{0, 0, 640, 960});
    layer->start();
    test.advance(1ms);
    auto field = std::make_shared<rt::gpu::GpuSprite>();
    layer->root()->addChild(field);
    for (int i = 0; i < 200; ++i)
        field->addChild(std::make_shared<rt::gpu::GpuQuad>(10, 10));
    const auto symbol = walkingSymbol();
    std::uint64_t moves = 0;
    for (int i = 0; i < 12; ++i) {
        auto clip = std::make_shared<rt::gpu::GpuClip>(symbol);
        clip->setSequence("walk");
        field->addChild(clip);
        if (i < 4)
            clip->addEventListener(rt::Event::ENTER_FRAME, [&moves](rt::Event&) { ++moves; });
    }
    auto& loop = test.runtime().frameLoop();
    for (auto _ : state)
        loop.advanceFrames(1);
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(moves);
}
BENCHMARK(gpuFrames);

} // namespace
