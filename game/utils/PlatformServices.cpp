/*
 * Runs the resets of the service wrappers one after another, so that a new run starts without the
 * state of the last. It keeps no state itself and passes nothing from one call to the next.
 */
#include "game/utils/PlatformServices.h"

#include "game/AD2xManager.h"
#include "game/mobile/CrossPromotion.h"
#include "game/mobile/GameCenterManager.h"
#include "game/mobile/RateManager.h"
#include "game/mobile/StopCheckManager.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/mobile/ad/ADTimer.h"
#include "game/mobile/ad/ADUtil.h"
#include "game/shop/starterpack/StarterPackManager.h"
#include "game/utils/InAppString.h"
#include "game/utils/InAppUtil.h"
#include "game/utils/KoreaOffManager.h"
#include "game/utils/ShareManager.h"
#include "game/utils/TimeSync.h"
#include "game/utils/VisitorCounter.h"

namespace game {

// A wrapper that keeps state for a run needs its own call here; left out, that state would carry
// over into the next run.
void PlatformServices::reset() {
    ADUtil::dispose();
    ADMobUtil::resetInstance();
    ADTimer::reset();
    AD2xManager::reset();
    TimeSync::reset();
    CrossPromotion::reset();
    ShareManager::reset();
    VisitorCounter::reset();
    InAppUtil::resetInstance();
    InAppString::reset();
    KoreaOffManager::reset();
    StarterPackManager::resetRun();
    GameCenterManager::reset();
    RateManager::resetInstance();
    StopCheckManager::reset();
}

} // namespace game
