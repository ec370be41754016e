/*
 * Tracks held keys by adding a code on key-down and erasing it on key-up. The listeners look the
 * table up in the current run, and a set makes repeated key-down events for one key harmless.
 */
#include "game/utils/Key.h"

#include "game/framework/Framework.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"

namespace game {

Key::State& Key::state() {
    return Framework::current().slot<State>();
}

void Key::init(const std::shared_ptr<rt::Stage>& stage) {
    remove();
    // A null stage still detaches the old one and leaves the table empty.
    if (!stage)
        return;
    state().downListener_ = stage->subscribe(rt::KeyboardEvent::KEY_DOWN, [](rt::Event& e) {
        state().held_.insert(static_cast<rt::KeyboardEvent&>(e).keyCode());
    });
    state().upListener_ = stage->subscribe(rt::KeyboardEvent::KEY_UP, [](rt::Event& e) {
        state().held_.erase(static_cast<rt::KeyboardEvent&>(e).keyCode());
    });
}

bool Key::isDown(std::uint32_t keyCode) {
    return state().held_.contains(keyCode);
}

void Key::remove() {
    state().downListener_.reset();
    state().upListener_.reset();
    state().held_.clear();
}

} // namespace game
