#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/GoldTimer.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/SceneName.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/FrameLoop.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using game::Framework;
using game::UpgradeManager;

constexpr double TICKS_PER_HOUR = 3600;

/// The game core of a long idle session: every one of the 45 types levelled with doublings, the
/// counter's texts on the main stage, the pet in the game scene, the ticker running. The data
/// folder is a fresh temp folder, so the save store really writes (and syncs) every 10 s.
class IdleSession final {
public:
    explicit IdleSession(double framesPerSecond) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        rt::RuntimeOptions options;
        options.dataFolder = folder_;
        options.seed = 1;
        options.frameRate = framesPerSecond;
        runtime_ = std::make_unique<rt::Runtime>(options);
        runtime_->frameLoop().setFrameRate(framesPerSecond);
        run_ = std::make_unique<Framework>();

        Framework::current().root = std::make_shared<rt::MovieClip>();
        for (const char* name : {"tf_gold", "tf_gold_short", "tf_gold_sub", "tf_sec_value"}) {
            auto field = std::make_shared<rt::TextField>();
            field->setName(name);
            Framework::current().root->addChild(field);
        }
        Framework::current().data = std::make_shared<game::GameData>();
        Framework::current().scene = std::make_shared<game::GameScene>();
        UpgradeManager::init();
        UpgradeManager::data() = {};
        UpgradeManager::data_lv20().assign(UpgradeManager::TYPE_QUALITY15 + 1, 0);
        for (const auto type : UpgradeManager::AR_TYPE) {
            UpgradeManager::data().setLevel(type, 120);
            UpgradeManager::data_lv20()[type] = 6;
        }
        Framework::current().data->clearSave(game::ClearStage::FIRST_ESCAPE);
        Framework::current().scene->scene = game::SceneName::GAME;
        ticker_ = std::make_unique<game::GoldTimer>();
    }

    ~IdleSession() {
        ticker_.reset();
        run_.reset();
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void run(std::chrono::milliseconds span) { runtime_->frameLoop().advance(span); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<Framework> run_;
    std::unique_ptr<game::GoldTimer> ticker_;
};

/// One hour of idle play on the virtual clock at the given frame rate (45 in the foreground; 1
/// isolates the ticks from the frames). "per_tick" is the wall time per income tick, frames,
/// count-up tweens and store writes included.
void BM_IdleIncomeHour(benchmark::State& state) {
    const double fps = static_cast<double>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<IdleSession>(fps);
        state.ResumeTiming();
        session->run(1h);
        state.PauseTiming();
        benchmark::DoNotOptimize(game::GoldManager::getInstance()->gold());
        session.reset();
        state.ResumeTiming();
    }
    state.counters["per_tick"] = benchmark::Counter(
        TICKS_PER_HOUR, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleIncomeHour)->Arg(45)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
