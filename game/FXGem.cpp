/*
 * Launches gem labels from their own pool, which makes only FXGem, so the downcast holds.
 */
#include "game/FXGem.h"

#include "game/utils/StringUtil.h"

namespace game {

std::shared_ptr<FXGem> FXGem::create(double x, double y) {
    return std::static_pointer_cast<FXGem>(launch(poolOf<FXGem>(), x, y, RISE_TIME));
}

std::string FXGem::format(double v) const {
    return "+" + StringUtil::numberText(v);
}

} // namespace game
