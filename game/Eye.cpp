/*
 * Turns an eye toward the pointer on each frame, with the frame listener held only between being
 * added to the stage and being removed from it.
 */
#include "game/Eye.h"

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

#include <cmath>
#include <numbers>

namespace game {

Eye::Eye() {
    listen(rt::Event::ADDED_TO_STAGE, this, &Eye::onAddedToStage);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &Eye::onRemovedFromStage);
}

void Eye::onAddedToStage(rt::Event& event) {
    if (event.target() == this)
        enterFrame_ = subscribe(rt::Event::ENTER_FRAME, this, &Eye::onEnterFrame);
}

void Eye::onRemovedFromStage(rt::Event& event) {
    if (event.target() == this)
        enterFrame_.reset();
}

void Eye::onEnterFrame(rt::Event&) {
    look();
}

void Eye::look() {
    auto* platform = stage();
    auto* holder = parent();
    if (!platform || !holder)
        return;
    // x and y are in the parent's coordinates, so the parent converts them to the pointer's space.
    const rt::Point eye = holder->localToGlobal({x(), y()});
    const rt::Point pointer = platform->pointerPosition();
    // A pointer 10 right of and 10 below the eye gives 45 degrees.
    setRotation(std::atan2(pointer.y - eye.y, pointer.x - eye.x) * 180 / std::numbers::pi);
}

} // namespace game
