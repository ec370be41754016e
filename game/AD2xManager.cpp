#include "game/AD2xManager.h"

namespace game {

bool AD2xManager::isEnable() {
    return false;
}

} // namespace game
