#pragma once

#include <optional>
#include <string>

namespace game {

/// The platform's game services: Google Play games on Android, Game Center on every other
/// device. Sign-in, leaderboards and achievements, all fire-and-forget: no outcome is read.
///
/// Every operation first runs `init`, then acts only when the platform's service exists and
/// says it is supported; without one every call does nothing.
class GameCenterManager final {
public:
    GameCenterManager() = delete;

    /// Takes the platform's service once per run; then signs in on Android when signed out,
    /// and authenticates the local player elsewhere, at every call.
    static void init();
    /// One board, or (Android) every board when no id is given.
    static void showLeaderboard(const std::optional<std::string>& id = std::nullopt);
    static void submitScore(const std::string& id = "", double score = 0);
    static void showAchievements();
    /// Unlocks the achievement, or with steps other than 0 advances it by them.
    static void reportAchievement(const std::optional<std::string>& id = std::nullopt, double steps = 0);
};

} // namespace game
