#pragma once

#include "game/physics/Particle.h"

#include <memory>

namespace rt {
class DisplayObject;
}

namespace game {

/// A particle that carries a display object along: each step moves and turns the object to the
/// particle's position and rotation. The object is held weakly; its parent owns it.
class DisplayElement final : public Particle {
public:
    explicit DisplayElement(const std::shared_ptr<rt::DisplayObject>& view);

    /// A step of motion, then the object follows. Returns false once the object is gone.
    bool update();

private:
    std::weak_ptr<rt::DisplayObject> view_;
};

} // namespace game
