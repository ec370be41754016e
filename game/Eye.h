#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// An eye in a screen's art that follows the pointer: on every frame while it is on the stage
/// it turns so that its zero direction (pointing right in the art) points at the pointer.
///
/// The eye is the dispatcher of the events it listens to, so its listeners go with it.
class Eye final : public rt::MovieClip {
public:
    Eye();

    /// Turns toward the pointer once (its frame listener runs it while on the stage).
    void look();

private:
    void onAddedToStage(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void onEnterFrame(rt::Event& event);
    rt::ListenerHandle enterFrame_;
};

} // namespace game
