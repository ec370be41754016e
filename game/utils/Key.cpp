#include "game/utils/Key.h"

#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"

namespace game {

void Key::init(const std::shared_ptr<rt::Stage>& stage) {
    remove();
    if (!stage)
        return;
    stage_ = stage;
    downListener_ = stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, [](rt::Event& e) {
        held_.insert(static_cast<rt::KeyboardEvent&>(e).keyCode());
    });
    upListener_ = stage->addEventListener(rt::KeyboardEvent::KEY_UP, [](rt::Event& e) {
        held_.erase(static_cast<rt::KeyboardEvent&>(e).keyCode());
    });
}

bool Key::isDown(std::uint32_t keyCode) { return held_.contains(keyCode); }

void Key::remove() {
    if (auto stage = stage_.lock()) {
        stage->removeEventListener(downListener_);
        stage->removeEventListener(upListener_);
    }
    stage_.reset();
    downListener_ = upListener_ = 0;
    held_.clear();
}

} // namespace game
