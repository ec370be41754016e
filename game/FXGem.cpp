#include "game/FXGem.h"

#include "game/utils/LinkageManager.h"
#include "game/utils/StringUtil.h"

namespace game {

namespace {

FXGold::Pool& gemPool() {
    static FXGold::Pool pool;
    if (!pool.onCreate) {
        pool.onCreate = []() -> std::shared_ptr<FXGold> {
            auto label = std::dynamic_pointer_cast<FXGem>(LinkageManager::getDisplayObject(FXGem::LINKAGE));
            return label ? label : std::make_shared<FXGem>();
        };
    }
    return pool;
}

} // namespace

std::shared_ptr<FXGem> FXGem::create(double x, double y) {
    return std::static_pointer_cast<FXGem>(launch(gemPool(), x, y, RISE_TIME));
}

std::string FXGem::format(double v) const {
    return "+" + StringUtil::numberText(v);
}

} // namespace game
