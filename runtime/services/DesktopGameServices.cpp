/*
 * Each request becomes one line of text, passed through a single recorder that logs it and appends
 * it to the call list; only signing in changes any other state.
 */
#include "runtime/services/DesktopGameServices.h"

#include "runtime/Log.h"

#include <sstream>

namespace rt {

void DesktopGameServices::signIn() {
    record("signIn");
    signedIn_ = true;
}

void DesktopGameServices::showLeaderboard(const std::optional<std::string>& boardId) {
    record("leaderboard " + boardId.value_or("*"));
}

void DesktopGameServices::submitScore(const std::string& boardId, std::int64_t score) {
    record("score " + boardId + " " + std::to_string(score));
}

void DesktopGameServices::showAchievements() {
    record("achievements");
}

// The stream prints a whole number of steps without decimals, so 0 gives "achievement ID 0", where
// std::to_string would give "0.000000".
void DesktopGameServices::reportAchievement(const std::string& achievementId, double steps) {
    std::ostringstream text;
    text << "achievement " << achievementId << " " << steps;
    record(text.str());
}

void DesktopGameServices::record(std::string call) {
    Log::info("game services: " + call);
    calls_.push_back(std::move(call));
}

} // namespace rt
