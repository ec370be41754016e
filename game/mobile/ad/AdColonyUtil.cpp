#include "game/mobile/ad/AdColonyUtil.h"

#include "game/framework/Framework.h"
#include "runtime/EventDispatcher.h"

namespace game {

void AdColonyUtil::show(const std::string& /*tag*/) {}

// Kept by the run, so the next run starts without it.
namespace {
struct MadeOfRun {
    const std::shared_ptr<rt::EventDispatcher> made = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& AdColonyUtil::dispatcher() {
    return Framework::current().slot<MadeOfRun>().made;
}

} // namespace game
