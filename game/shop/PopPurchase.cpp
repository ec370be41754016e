#include "game/shop/PopPurchase.h"

namespace game {

std::shared_ptr<PopPurchase> PopPurchase::create() {
    return nullptr;
}

} // namespace game
