#pragma once

#include "runtime/Sprite.h"

namespace game {

/// The "!" mark of the shop button, which calls the player to the first shop visit of stage 2.
/// The mark's own frame handler arrives with the marks' work; the visit itself is recorded here,
/// since the HUD's shop button reports it.
class ExclamShop final : public rt::Sprite {
public:
    /// At stage 2 or later, the first call marks the shop as visited and logs it once.
    static void tutoriCheck();
};

} // namespace game
