// The headless game: how fast its frames run on the virtual clock, and how much work the
// start-up to the title costs (the start-up's own delays are virtual and cost nothing).

#include "game/framework/Framework.h"
#include "game/framework/GameHost.h"
#include "game/framework/GameScene.h"
#include "game/framework/MainStage.h"
#include "runtime/FrameLoop.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/Renderer.h"
#include "tests/runtime/TestRuntime.h"

#include <benchmark/benchmark.h>

namespace {

/// One headless run of the whole game, torn down with its statics.
class HeadlessGame {
public:
    HeadlessGame() : host_(std::make_unique<game::GameHost>(640, 960)) {}
    void toTitle() {
        auto& loop = test_.runtime().frameLoop();
        while (host_->mainStage()->currentFrame() != 22)
            loop.advanceFrames(1);
    }
    rt::FrameLoop& loop() { return test_.runtime().frameLoop(); }
    /// From the title straight into the game scene, with the pet on its field.
    void toGame() {
        toTitle();
        game::Framework::current().scene->goGame();
        loop().advance(std::chrono::seconds(3));
    }
    game::GameHost& host() { return *host_; }

private:
    rt::testing::TestRuntime test_;
    std::unique_ptr<game::GameHost> host_;
};

void BM_StartUpToTitle(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    for (auto _ : state) {
        HeadlessGame game;
        game.toTitle();
    }
}
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond);

void BM_TitleFrames(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    HeadlessGame game;
    game.toTitle();
    for (auto _ : state)
        game.loop().advanceFrames(1);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitleFrames);

// The software renderer's cost of one frame of the game scene at 640 x 960: the field and the
// pet on the GPU layer, the HUD above, the game moving on a frame between drawings.
void BM_GameSceneRender(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    HeadlessGame game;
    game.toGame();
    rt::render::Canvas canvas(640, 960);
    for (auto _ : state) {
        game.loop().advanceFrames(1);
        game.host().renderer().renderFrame(canvas, *game.host().stage());
    }
}
BENCHMARK(BM_GameSceneRender)->Unit(benchmark::kMillisecond);

} // namespace
