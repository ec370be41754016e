#pragma once

#include <string>

namespace game {

/// The leaderboard ids, one per board and platform. Each is a setting (empty when the settings
/// give none).
class GameCenterID final {
public:
    GameCenterID() = delete;

    /// Game Center board of the ball game (setting LEADERBOARD_BALL_IOS).
    static std::string LEADERBOARD_IOS_BALL();
    /// Game Center board of the number of escapes (LEADERBOARD_ESCAPE_IOS).
    static std::string LEADERBOARD_IOS_ESCAPE();
    /// Google Play games board of the ball game (LEADERBOARD_BALL_ANDROID).
    static std::string LEADERBOARD_AND_BALL();
    /// Google Play games board of the number of escapes (LEADERBOARD_ESCAPE_ANDROID).
    static std::string LEADERBOARD_AND_ESCAPE();
};

} // namespace game
