#include "game/FXKey.h"

#include "game/utils/LinkageManager.h"
#include "game/utils/StringUtil.h"

namespace game {

namespace {

FXGold::Pool& keyPool() {
    static FXGold::Pool pool;
    if (!pool.onCreate) {
        pool.onCreate = []() -> std::shared_ptr<FXGold> {
            auto label = std::dynamic_pointer_cast<FXKey>(LinkageManager::getDisplayObject(FXKey::LINKAGE));
            return label ? label : std::make_shared<FXKey>();
        };
    }
    return pool;
}

} // namespace

std::shared_ptr<FXKey> FXKey::create(double x, double y) {
    return std::static_pointer_cast<FXKey>(launch(keyPool(), x, y, RISE_TIME));
}

std::string FXKey::format(double v) const {
    return "+" + StringUtil::numberText(v);
}

} // namespace game
