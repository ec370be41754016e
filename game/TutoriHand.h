#pragma once

#include <memory>

namespace game {

/// The tutorial hands: pointing-hand hints that lead a new player from the first upgrade to the
/// first escape, and the ball-tap hint of the ball game.
///
/// The hints themselves arrive with the game screen's tutorial work; until then this is the
/// one instance the play logic asks, and no hint shows.
class TutoriHand final {
public:
    static const std::shared_ptr<TutoriHand>& getInstance();

    /// Whether the ball-tap hint may show.
    bool enable = true;

    /// Starts the hints of a game start at stages 1 to 3.
    void init();
    /// Offers the ball-tap hint (at every toss of the ball game).
    void tutoriBall();
    /// Takes the ball-tap hint away (at every hit and at the end of the ball game).
    void removeTutoriBall();
};

} // namespace game
