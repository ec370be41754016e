/*
 * Runs two repeating timers whose ticks check the state of the game first: one pays income, the
 * other may drop a free lemon. The timers go on outside the earning scenes; a tick that fails its
 * checks is dropped, not saved up. Scene changes only call for a refresh through UpgradeManager.
 */
#include "game/GoldTimer.h"

#include "game/ClearStage.h"
#include "game/FeverRain.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/SceneName.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"

namespace game {

namespace {

// The scenes in which the pet is on screen and earns.
bool earningScene() {
    if (!Framework::current().scene)
        return false;
    const std::string& s = Framework::current().scene->scene;
    return s == SceneName::GAME || s == SceneName::ENDING || s == SceneName::ENDING2;
}

} // namespace

// Members are initialised in the order the class declares them, so the timers must stay declared
// above the subscriptions that use them.
GoldTimer::GoldTimer()
    : income_(std::make_shared<rt::Timer>(INCOME_PERIOD)),
      lemonChance_(std::make_shared<rt::Timer>(LEMON_CHANCE_PERIOD)),
      incomeTick_(income_->subscribe(rt::Timer::TIMER, this, &GoldTimer::onIncome)),
      lemonTick_(lemonChance_->subscribe(rt::Timer::TIMER, this, &GoldTimer::onLemonChance)) {
    // This is the only place that subscribes, so a scene object made later would go unheard.
    if (auto& scene = Framework::current().scene)
        sceneChange_ = scene->subscribe(rt::Event::CHANGE, this, &GoldTimer::onSceneChange);
    income_->start();
    lemonChance_->start();
}

GoldTimer::~GoldTimer() = default;

void GoldTimer::onIncome(rt::Event&) {
    if (!Framework::current().isSystemEnable() || !earningScene())
        return;
    // Paid even when the income is 0: the lemons are set (and saved) every second regardless.
    GoldManager::getInstance()->addGold(UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1));
}

void GoldTimer::onLemonChance(rt::Event&) {
    if (!Framework::current().data || Framework::current().data->memoryLoad().isClear < ClearStage::IDLE)
        return;
    if (earningScene() && rt::Runtime::current().random().below(2) == 0)
        FeverRain::create();
}

void GoldTimer::onSceneChange(rt::Event&) {
    UpgradeManager::updateSec();
}

} // namespace game
