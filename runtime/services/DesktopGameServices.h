#pragma once

#include "runtime/services/GameServices.h"

#include <string>
#include <vector>

namespace rt {

/// Game services on the desktop: sign-in always succeeds, screens and scores are logged. Every
/// call is also recorded for tests, which can start it signed out or unsupported.
class DesktopGameServices final : public GameServices {
public:
    bool isSupported() const override { return supported_; }
    bool isSignedIn() const override { return signedIn_; }
    void signIn() override;
    void showLeaderboard(const std::optional<std::string>& boardId) override;
    void submitScore(const std::string& boardId, std::int64_t score) override;
    void showAchievements() override;
    void reportAchievement(const std::string& achievementId, double steps) override;

    void setSupported(bool supported) { supported_ = supported; }
    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
    /// "signIn", "leaderboard ID" or "leaderboard *", "score ID 12", "achievements",
    /// "achievement ID 0", oldest first.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    void record(std::string call);

    bool supported_ = true;
    bool signedIn_ = false;
    std::vector<std::string> calls_;
};

} // namespace rt
