/*
 * Supplies the base count view with the gem total and its change event.
 */
#include "game/ui/ViewGem.h"

#include "game/GoldManager.h"

namespace game {

ViewGem::ViewGem() : CurrencyCountView(GoldManager::CHANGE_GEM, FROM_STAGE, false) {}

std::int64_t ViewGem::count() const {
    return GoldManager::getInstance()->gem();
}

} // namespace game
