#pragma once

#include <string>

namespace game {

/// Game services (leaderboards, achievements, sign-in). Sign-in arrives with the services'
/// wrapper; until then every call does nothing, as on a build without the extension.
class GameCenterManager final {
public:
    GameCenterManager() = delete;

    static void init();
    /// Submits a score to the leaderboard `id`; fire and forget.
    static void submitScore(const std::string& id, double score);
};

} // namespace game
