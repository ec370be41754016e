/*
 * Fetches the shop's shared state from the current run, so a new run gets its own.
 */
#include "game/shop/UpgradeShopState.h"

#include "game/framework/Framework.h"
#include "game/shop/Lv20CountUp.h"
#include "game/shop/SlotShop2.h"

namespace game {

UpgradeShopState& UpgradeShopState::current() {
    return Framework::current().slot<UpgradeShopState>();
}

} // namespace game
