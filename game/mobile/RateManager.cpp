/*
 * Forwards rating requests to the current runtime's rating service, which is looked up afresh on
 * each call and skipped when there is none. The forwarding object has no state of its own; it is
 * made on first request and kept in a slot of the current run.
 */
#include "game/mobile/RateManager.h"

#include "game/framework/Framework.h"
#include "runtime/Runtime.h"
#include "runtime/services/RatingService.h"
#include "runtime/services/ServiceRegistry.h"

namespace game {

namespace {
// Kept by the run, so the next run starts without it.
namespace {
struct MadeOfRun {
    std::shared_ptr<RateManager> made;
};
} // namespace

std::shared_ptr<RateManager>& instance() {
    return Framework::current().slot<MadeOfRun>().made;
}
} // namespace

const std::shared_ptr<RateManager>& RateManager::getInstance() {
    if (!instance())
        instance() = std::make_shared<RateManager>();
    return instance();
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
