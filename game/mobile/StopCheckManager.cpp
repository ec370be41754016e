#include "game/mobile/StopCheckManager.h"

#include "runtime/Clock.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"

namespace game {

void StopCheckManager::init(const std::shared_ptr<rt::MovieClip>& root) {
    timer_ = std::make_shared<rt::Timer>(CHECK_PERIOD);
    timer_->start();
    lastTouch_ = rt::Runtime::current().clock().runTime();
    if (auto* stage = root ? root->stage() : nullptr)
        stage->addEventListener(rt::MouseEvent::MOUSE_DOWN,
                                [](rt::Event&) { lastTouch_ = rt::Runtime::current().clock().runTime(); });
}

} // namespace game
