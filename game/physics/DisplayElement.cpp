/*
 * Runs a particle's motion and copies the result onto a display object, whose own place and
 * rotation give the particle its start.
 */
#include "game/physics/DisplayElement.h"

#include "runtime/DisplayObject.h"

namespace game {

DisplayElement::DisplayElement(const std::shared_ptr<rt::DisplayObject>& view) : view_(view) {
    if (view) {
        position = {view->x(), view->y()};
        previous = position;
        rotation = view->rotation();
    }
}

bool DisplayElement::update() {
    auto view = view_.lock();
    // Without the object the particle stops moving too.
    if (!view)
        return false;
    step();
    view->setX(position.x);
    view->setY(position.y);
    view->setRotation(rotation);
    return true;
}

} // namespace game
