/*
 * Supplies the base count view with the key total and its change event.
 */
#include "game/ui/ViewKey.h"

#include "game/GoldManager.h"

namespace game {

ViewKey::ViewKey() : CurrencyCountView(GoldManager::CHANGE_KEY, FROM_STAGE, true) {}

std::int64_t ViewKey::count() const {
    return GoldManager::getInstance()->key();
}

} // namespace game
