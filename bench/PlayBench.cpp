// Frames of the game scene on the virtual clock before and after a long session of ball
// games (what is left open must not slow the frames down), and what a save costs the frame.

#include "bench/HeadlessGame.h"
#include "game/framework/GameData.h"
#include "runtime/DisplayObject.h"
#include "runtime/Event.h"
#include "runtime/LocalStore.h"
#include "runtime/Log.h"
#include "runtime/StoreRegistry.h"
#include "runtime/StoreWriter.h"
#include "runtime/audio/SoundSystem.h"

#include <benchmark/benchmark.h>

namespace {

using bench::HeadlessGame;

// range(0) ball games are played first; then the frames of the game scene with nothing going on.
void BM_IdleFrame(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    HeadlessGame game;
    game.toGame();
    int played = 0;
    for (int i = 0; i < state.range(0); ++i)
        played += game.playBallGame();
    game.loop().advance(std::chrono::seconds(10));
    for (auto _ : state)
        game.loop().advanceFrames(1);
    state.counters["ballGames"] = played;
    state.counters["soundChannels"] = static_cast<double>(game.runtime().sound().activeChannelCount());
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(400)->Iterations(20000)->Unit(benchmark::kMicrosecond);

/// The game scene in the background, where every save writes at once.
class SavingGame : public HeadlessGame {
public:
    SavingGame() {
        rt::Log::setLevel(rt::LogLevel::Error);
        toGame();
        rt::DisplayObject::broadcast(rt::Event::DEACTIVATE);
        runtime().stores().waitUntilWritten();
    }
    rt::LocalStore& store() { return runtime().stores().open(game::GameData::STORE_NAME); }
};

// A save on the frame: the record encoded and handed to the store's writer. Between saves the
// benchmark waits (untimed) for the disk, as the game's ten seconds between saves would.
void BM_SaveOnTheFrame(benchmark::State& state) {
    SavingGame game;
    auto& data = *game::Framework::current().data;
    for (auto _ : state) {
        data.memoryLoad().gold += 1;
        data.memorySave();
        state.PauseTiming();
        game.runtime().stores().waitUntilWritten();
        state.ResumeTiming();
    }
    state.counters["writes"] = static_cast<double>(game.store().written());
}
BENCHMARK(BM_SaveOnTheFrame)->Unit(benchmark::kMicrosecond);

// The same store written durably on the spot: what every save cost the frame before.
void BM_SaveWrittenOnTheSpot(benchmark::State& state) {
    SavingGame game;
    auto& store = game.store();
    const std::string bytes = store.data().dump();
    for (auto _ : state)
        rt::StoreWriter::writeDurably(store.name(), store.file(), store.tempFile(), bytes);
}
BENCHMARK(BM_SaveWrittenOnTheSpot)->Unit(benchmark::kMicrosecond);

} // namespace
