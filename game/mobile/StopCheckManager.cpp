#include "game/mobile/StopCheckManager.h"

#include "runtime/Clock.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"

namespace game {

void StopCheckManager::init(const std::shared_ptr<rt::MovieClip>& root) {
    if (timer_)
        return;
    timer_ = std::make_shared<rt::Timer>(CHECK_PERIOD);
    timer_->start();
    lastTouch_ = rt::Runtime::current().clock().runTime();
    auto* stage = root ? root->stage() : nullptr;
    if (!stage)
        return;
    stage_ = std::static_pointer_cast<rt::Stage>(stage->shared_from_this());
    listener_ = stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, [](rt::Event&) {
        lastTouch_ = rt::Runtime::current().clock().runTime();
    });
}

void StopCheckManager::reset() {
    if (auto stage = stage_.lock())
        stage->removeEventListener(listener_);
    stage_.reset();
    listener_ = 0;
    timer_.reset();
    lastTouch_ = std::chrono::milliseconds{0};
}

} // namespace game
