/*
 * Starts a timer once per run and stamps the run clock at each mouse press on the stage, with both
 * kept in one slot of the run.
 */
#include "game/mobile/StopCheckManager.h"

#include "game/framework/Framework.h"
#include "runtime/Clock.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"

namespace game {

StopCheckManager::State& StopCheckManager::state() {
    return Framework::current().slot<State>();
}

void StopCheckManager::init(const std::shared_ptr<rt::MovieClip>& root) {
    // The timer doubles as the mark that init has already run.
    if (state().timer_)
        return;
    state().timer_ = std::make_shared<rt::Timer>(CHECK_PERIOD);
    state().timer_->start();
    // Start-up counts as the first touch.
    state().lastTouch_ = rt::Runtime::current().clock().runTime();
    auto* stage = root ? root->stage() : nullptr;
    if (!stage)
        return;
    state().listener_ = stage->subscribe(rt::MouseEvent::MOUSE_DOWN, [](rt::Event&) {
        state().lastTouch_ = rt::Runtime::current().clock().runTime();
    });
}

} // namespace game
