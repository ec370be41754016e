#pragma once

#include <string>

namespace game {

/// The leaderboard ids, one per platform. Each is the setting of the same name (empty when the
/// settings do not give one); the ball-game boards arrive with the ranking button.
class GameCenterID final {
public:
    GameCenterID() = delete;

    /// Game Center board of the number of escapes.
    static std::string LEADERBOARD_IOS_ESCAPE();
    /// Google Play games board of the number of escapes.
    static std::string LEADERBOARD_AND_ESCAPE();
};

} // namespace game
