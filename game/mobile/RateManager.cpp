#include "game/mobile/RateManager.h"

#include "runtime/Runtime.h"
#include "runtime/services/RatingService.h"
#include "runtime/services/ServiceRegistry.h"

namespace game {

namespace {
std::shared_ptr<RateManager>& instance() {
    static std::shared_ptr<RateManager> made;
    return made;
}
} // namespace

const std::shared_ptr<RateManager>& RateManager::getInstance() {
    if (!instance())
        instance() = std::make_shared<RateManager>();
    return instance();
}

void RateManager::resetInstance() {
    instance().reset();
}

void RateManager::show() {
    if (const auto rating = rt::Runtime::current().services().rating())
        rating->show();
}

void RateManager::customEvent() {
    if (const auto rating = rt::Runtime::current().services().rating())
        rating->customEvent();
}

} // namespace game
