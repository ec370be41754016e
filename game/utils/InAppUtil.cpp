#include "game/utils/InAppUtil.h"

namespace game {

std::shared_ptr<InAppUtil> InAppUtil::getInstance() {
    static const auto instance = std::make_shared<InAppUtil>();
    return instance;
}

void InAppUtil::init() {}

} // namespace game
