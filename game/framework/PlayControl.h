#pragma once

#include "game/framework/PlayState.h"

namespace game {

/// What the screens may ask of the play logic. Windows and buttons sit below the play logic
/// (it opens them), so they reach it through this face instead of its header; the play logic
/// installs itself in the run while it lives (`Framework::play()`).
class PlayControl {
public:
    /// The current play state; most HUD buttons act only in GROW.
    virtual PlayState state() const = 0;
    /// Tears the play field and the pet down (a language change returns to the title).
    virtual void removeGame() = 0;

protected:
    PlayControl() = default;
    ~PlayControl() = default;
    PlayControl(const PlayControl&) = default;
    PlayControl& operator=(const PlayControl&) = default;
};

} // namespace game
