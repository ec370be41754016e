#pragma once

#include "game/framework/Framework.h"
#include "game/framework/PlayControl.h"

namespace game {

/// Whether the game screen's own buttons may act now (play state "grow"). Without a play
/// logic nothing acts.
class PlayGate final {
public:
    PlayGate() = delete;

    static bool open() {
        const auto* play = Framework::current().play();
        return play && play->state() == PlayState::GROW;
    }
};

} // namespace game
