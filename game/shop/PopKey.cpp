#include "game/shop/PopKey.h"

namespace game {

std::shared_ptr<PopKey> PopKey::create() {
    return nullptr;
}

} // namespace game
