#include "game/shop/PopShop.h"

namespace game {

std::shared_ptr<PopShop> PopShop::create() {
    return nullptr;
}

} // namespace game
