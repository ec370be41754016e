#include "game/popup/PopName.h"

namespace game {

void PopName::create() {}

} // namespace game
