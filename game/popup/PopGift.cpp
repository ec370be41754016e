#include "game/popup/PopGift.h"

namespace game {

std::shared_ptr<PopGift> PopGift::create() {
    return nullptr;
}

} // namespace game
