// The timeline pulse: what one frame costs with a long main timeline playing through its
// story frames and a crowd of small looping effect clips, as in the endings.

#include "runtime/MovieClip.h"
#include "runtime/Shape.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

rt::Timeline::Placement shapeOn(int from, int to, int layer) {
    rt::Timeline::Placement p;
    p.from = from;
    p.to = to;
    p.layer = layer;
    p.make = [] { return std::make_shared<rt::Shape>(); };
    return p;
}

std::shared_ptr<rt::MovieClip> clip(int frames, std::vector<rt::Timeline::Placement> placements) {
    rt::Timeline::Definition def;
    def.totalFrames = frames;
    def.placements = std::move(placements);
    auto c = std::make_shared<rt::MovieClip>();
    c->setTimeline(std::make_shared<const rt::Timeline>(std::move(def)));
    return c;
}

void pulse(benchmark::State& state) {
    std::vector<rt::Timeline::Placement> story;
    for (int i = 0; i < 100; ++i) {
        const int from = 1 + (i * 37) % 400;
        story.push_back(shapeOn(from, from + 20 + i % 40, i % 12));
    }
    auto main = clip(466, std::move(story));
    std::vector<std::shared_ptr<rt::MovieClip>> effects;
    for (int i = 0; i < std::int64_t(state.range(0)); ++i)
        effects.push_back(clip(20, {shapeOn(1, 20, 0), shapeOn(5, 10, 1), shapeOn(12, 18, 1)}));
    for (auto _ : state)
        rt::MovieClip::advanceTimelines();
    benchmark::DoNotOptimize(main->currentFrame());
}
BENCHMARK(pulse)->Arg(0)->Arg(50);

} // namespace
