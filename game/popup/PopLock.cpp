#include "game/popup/PopLock.h"

namespace game {

std::shared_ptr<PopLock> PopLock::create() {
    return std::make_shared<PopLock>();
}

void PopLock::setText(const std::string& text) {
    text_ = text;
}

} // namespace game
