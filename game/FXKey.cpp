/*
 * Launches key labels from their own pool, which makes only FXKey, so the downcast holds.
 */
#include "game/FXKey.h"

#include "game/utils/StringUtil.h"

namespace game {

std::shared_ptr<FXKey> FXKey::create(double x, double y) {
    return std::static_pointer_cast<FXKey>(launch(poolOf<FXKey>(), x, y, RISE_TIME));
}

std::string FXKey::format(double v) const {
    return "+" + StringUtil::numberText(v);
}

} // namespace game
