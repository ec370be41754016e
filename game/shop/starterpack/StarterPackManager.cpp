/*
 * Runs the offer from two numbers in the save record: the seconds left and how often it has ended.
 * init repairs both, lets reset open the offer and starts a one-second timer; tick then takes off
 * a second, saves and sends CHANGE, and purchaseComplete closes the offer for good. Record, timer
 * and dispatcher are all reached through the current run.
 */
#include "game/shop/starterpack/StarterPackManager.h"

#include "game/ClearStage.h"
#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/utils/KoreaOffManager.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timer.h"

#include <cmath>

namespace game {

StarterPackManager::State& StarterPackManager::state() {
    return Framework::current().slot<State>();
}

namespace {

// Kept by the run, so the next run starts without it.
namespace {
struct MadeOfRun {
    std::shared_ptr<rt::Timer> made;
};
} // namespace

std::shared_ptr<rt::Timer>& timer() {
    return Framework::current().slot<MadeOfRun>().made;
}

SaveRecord* record() {
    return Framework::current().data ? &Framework::current().data->memoryLoad() : nullptr;
}

void changed() {
    StarterPackManager::dispatcher()->dispatchEvent(rt::Event(rt::Event::CHANGE));
}

} // namespace

// Kept by the run, so the next run starts without it.
namespace {
struct MadeOfRunX {
    const std::shared_ptr<rt::EventDispatcher> made = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& StarterPackManager::dispatcher() {
    return Framework::current().slot<MadeOfRunX>().made;
}

void StarterPackManager::init() {
    SaveRecord* saved = record();
    if (!saved || KoreaOffManager::isKorea() || saved->isClear < ClearStage::IDLE)
        return;
    // A value spoiled by hand reads as missing rather than as an offer that never ends.
    if (!std::isfinite(saved->time_starter_pack))
        saved->time_starter_pack = 0;
    // NaN is unequal to 0, so left in place it would make reset take the offer as already spent.
    if (!std::isfinite(saved->count_starter_pack))
        saved->count_starter_pack = 0;
    reset();
    // Without the timer check a second init would add another tick, and the offer would lose two
    // seconds per second.
    if (saved->time_starter_pack > 0 && !timer()) {
        timer() = std::make_shared<rt::Timer>(TICK);
        timer()->addEventListener(rt::Timer::TIMER, [](rt::Event&) { tick(); });
        timer()->start();
    }
}

void StarterPackManager::reset() {
    SaveRecord* saved = record();
    // A spent offer stays closed and a running one keeps its time: with 1200 seconds left, nothing
    // is set back to 3600.
    if (!saved || saved->count_starter_pack != 0 || saved->time_starter_pack > 0)
        return;
    saved->time_starter_pack = LIMIT_TIME;
    Framework::current().data->memorySave();
}

double StarterPackManager::getTimeLeft() {
    const SaveRecord* saved = record();
    if (!saved || KoreaOffManager::isKorea())
        return 0;
    const double left = saved->time_starter_pack;
    return std::isfinite(left) && left > 0 ? left : 0;
}

void StarterPackManager::purchaseComplete() {
    SaveRecord* saved = record();
    if (!saved)
        return;
    saved->count_starter_pack += 1;
    saved->time_starter_pack = 0;
    Framework::current().data->memorySave();
    changed();
}

void StarterPackManager::tick() {
    SaveRecord* saved = record();
    // The negated comparison also turns NaN away, which a test for <= 0 would let through.
    if (!state().enabled_ || !saved || !(saved->time_starter_pack > 0))
        return;
    saved->time_starter_pack -= 1;
    Framework::current().data->memorySave();
    // At 1 the subtraction gives 0, so the offer ends here and CHANGE goes out twice in this tick.
    if (saved->time_starter_pack <= 0)
        purchaseComplete();
    changed();
}

} // namespace game
