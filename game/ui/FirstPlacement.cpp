/*
 * Defers a callback to an object's own first ADDED event. The listener stays attached afterwards,
 * and a flag keeps it quiet.
 */
#include "game/ui/FirstPlacement.h"

#include "runtime/DisplayObject.h"
#include "runtime/Event.h"

#include <memory>

namespace game {

void FirstPlacement::then(rt::DisplayObject& object, std::function<void()> fn) {
    // Shared, so that copies of the listener agree on whether the callback has run.
    auto done = std::make_shared<bool>(false);
    rt::DisplayObject* self = &object;
    object.addEventListener(rt::Event::ADDED, [self, done, fn = std::move(fn)](rt::Event& e) {
        // Children's additions bubble up here too.
        if (*done || e.target() != self)
            return;
        *done = true;
        // The flag is already set, so a callback that re-parents the object does not start itself
        // again.
        fn();
    });
}

} // namespace game
