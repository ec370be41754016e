#include "game/framework/Framework.h"
#include "game/upgrade/UpgradeManager.h"

#include <benchmark/benchmark.h>

namespace {

using game::UpgradeManager;

/// Every one of the 45 types levelled, with doublings claimed, as late in a long game.
void levelEverything() {
    UpgradeManager::data() = {};
    UpgradeManager::data_lv20().assign(UpgradeManager::TYPE_QUALITY15 + 1, 0);
    for (const auto type : UpgradeManager::AR_TYPE) {
        UpgradeManager::data().setLevel(type, 120);
        UpgradeManager::data_lv20()[type] = 6;
    }
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SUPER_FACTORY, 30);
    UpgradeManager::data().sec_rate = 1e30;
}

void BM_FamilyTotal(benchmark::State& state) {
    game::Framework run;
    levelEverything();
    const auto family = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(UpgradeManager::getTotalValue(family));
}
BENCHMARK(BM_FamilyTotal)
    ->Arg(UpgradeManager::TYPE_BALL1)
    ->Arg(UpgradeManager::TYPE_SEC1)
    ->Arg(UpgradeManager::TYPE_QUALITY1);

/// What a shop refresh asks for every row: price and value of all 45 types.
void BM_ShopRows(benchmark::State& state) {
    game::Framework run;
    levelEverything();
    for (auto _ : state) {
        double sum = 0;
        for (const auto type : UpgradeManager::AR_TYPE) {
            const auto level = UpgradeManager::data().level(type);
            sum += UpgradeManager::getPay(type, level) + UpgradeManager::getValue(type, level);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ShopRows);

} // namespace
