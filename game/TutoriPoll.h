#pragma once

#include <optional>

namespace game {

/// The choice of the tutorial hands' 500 ms poll: which main hint the game's progress asks
/// for. Pure: the caller gathers the facts and shows (or keeps) the hint.
class TutoriPoll final {
public:
    enum class Kind {
        /// Nothing new: the hint on screen stays.
        None,
        /// The poll ends (the title shows, or the tutorial is over).
        End,
        UpgradeFull,
        Upgrade,
        BallGuid,
        Cycle,
        Fever,
        Tutori999,
    };

    struct Facts {
        bool onTitle = false;
        int stage = 0;
        /// MarkFlag 31: the player has passed the first greeting of the stage-1 tutorial.
        bool greeted = false;
        int ball1 = 0;
        int sec1 = 0;
        int quality1 = 0;
        double gold = 0;
        /// Level-0 prices of sec1 and quality1, and of the first escape key.
        double paySec1 = 0;
        double payQuality1 = 0;
        double payKey = 0;
        /// MarkFlag 15: a premium can was made.
        bool premiumMade = false;
        /// Fever time may start now.
        bool feverReady = false;
        /// MarkFlag 59: a 20-level doubling was claimed.
        bool doublingClaimed = false;
    };

    struct Choice {
        Kind kind = Kind::None;
        /// A new value for whether the ball-tap hint may show; unset leaves it.
        std::optional<bool> ballHint;
    };

    static Choice choose(const Facts& facts);
};

} // namespace game
