#include "game/mobile/ad/AdColonyUtil.h"

#include "runtime/EventDispatcher.h"

namespace game {

void AdColonyUtil::show(const std::string& /*tag*/) {}

const std::shared_ptr<rt::EventDispatcher>& AdColonyUtil::dispatcher() {
    static const auto made = std::make_shared<rt::EventDispatcher>();
    return made;
}

} // namespace game
