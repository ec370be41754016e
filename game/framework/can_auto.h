#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The can of a cycle in the ending's story: its child `can` shows the premium can (frame 2)
/// while the pet's can is premium, the plain can (frame 1) otherwise.
class can_auto final : public rt::MovieClip {
public:
    can_auto();

private:
    void frame1();
};

} // namespace game
