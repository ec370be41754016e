#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

/// The platform's game services: sign-in, leaderboards, achievements. Every call is
/// fire-and-forget; the game never reads an outcome.
class GameServices {
public:
    virtual ~GameServices() = default;

    virtual bool isSupported() const = 0;
    virtual bool isSignedIn() const = 0;
    /// Signs in (or authenticates the local player) when not signed in.
    virtual void signIn() = 0;
    /// Opens one board, or every board when no id is given.
    virtual void showLeaderboard(const std::optional<std::string>& boardId) = 0;
    virtual void submitScore(const std::string& boardId, std::int64_t score) = 0;
    virtual void showAchievements() = 0;
    /// Unlocks an achievement (steps 0) or advances it by `steps`.
    virtual void reportAchievement(const std::string& achievementId, double steps) = 0;
};

} // namespace rt
