#include "game/mobile/GameCenterManager.h"

namespace game {

void GameCenterManager::init() {}

void GameCenterManager::submitScore(const std::string&, double) {}

} // namespace game
