#pragma once

#include "game/utils/ObjectPool.h"
#include "runtime/EventDispatcher.h"

#include <memory>
#include <vector>

namespace game {

class Lv20CountUp;
class PopShop;
class PopHelpUpgrade;
class SlotShop2;

/// What the upgrade shop keeps for the whole run, beside any one window: the open shop and the
/// open help card (one of each at a time), the pool of rows that every opening reuses and the
/// dispatcher on which every row announces a purchase or a claim. A slot of the current run.
class UpgradeShopState final {
public:
    static UpgradeShopState& current();

    std::weak_ptr<PopShop> pop;
    std::weak_ptr<PopHelpUpgrade> helpCard;
    ObjectPool<SlotShop2> rows;
    /// Milestone count-ups still running; each leaves when it ends.
    std::vector<std::shared_ptr<Lv20CountUp>> countUps;
    /// COMPLETE after every level bought and every doubling claimed in any row.
    const std::shared_ptr<rt::EventDispatcher> dispatcher = std::make_shared<rt::EventDispatcher>();
};

} // namespace game
