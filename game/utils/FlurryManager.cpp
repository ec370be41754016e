/*
 * Accepts a story moment's name and parameters and discards both.
 */
#include "game/utils/FlurryManager.h"

namespace game {

void FlurryManager::action(const std::string&, const std::map<std::string, std::string>&) {}

} // namespace game
