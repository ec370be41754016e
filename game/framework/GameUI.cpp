#include "game/framework/GameUI.h"

namespace game {

GameUI::GameUI() = default;

void GameUI::game() {}

void GameUI::ending(double) {}

void GameUI::ending2() {}

void GameUI::update() {}

void GameUI::stepUp() {}

} // namespace game
