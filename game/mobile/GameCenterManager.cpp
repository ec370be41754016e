/*
 * Passes sign-in, leaderboard, score and achievement calls on to the game service registered for
 * the current platform. The public operations go through ready, which runs init first and yields
 * the service only if it is still alive and supported. The service found is remembered in a slot
 * of the current run.
 */
#include "game/mobile/GameCenterManager.h"

#include "game/framework/Framework.h"
#include "runtime/Runtime.h"
#include "runtime/services/GameServices.h"
#include "runtime/services/ServiceRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace game {

namespace {

struct RunState {
    bool isInit = false;
    // Held weakly, so it must be locked at each use and can turn out to be gone.
    std::weak_ptr<rt::GameServices> service;
};

RunState& run() {
    return Framework::current().slot<RunState>();
}

/// The platform's service when it is there and supported, after the sign-in `init` asks for.
std::shared_ptr<rt::GameServices> ready() {
    // The sign-in is only asked for, not waited for, so the service returned may not be signed in
    // yet.
    GameCenterManager::init();
    auto service = run().service.lock();
    return service && service->isSupported() ? service : nullptr;
}

} // namespace

void GameCenterManager::init() {
    RunState& state = run();
    const bool android = Framework::isAndroid();
    if (!state.isInit) {
        const char* name =
            android ? rt::ServiceRegistry::GAME_SERVICES_ANDROID : rt::ServiceRegistry::GAME_SERVICES_IOS;
        const auto service = rt::Runtime::current().services().find<rt::GameServices>(name);
        // Leaving isInit false here makes the next call search again.
        if (!service || !service->isSupported())
            return;
        state.service = service;
        state.isInit = true;
    }
    const auto service = state.service.lock();
    if (!service || !service->isSupported())
        return;
    // Game Center authenticates at every call; Google Play only when it has no player.
    if (!android || !service->isSignedIn())
        service->signIn();
}

void GameCenterManager::showLeaderboard(const std::optional<std::string>& id) {
    if (const auto service = ready())
        service->showLeaderboard(id);
}

void GameCenterManager::submitScore(const std::string& id, double score) {
    const auto service = ready();
    if (!service || !std::isfinite(score))
        return;
    // The score is cut towards zero and held within ±2147483647: 12.9 is sent as 12, and 3e9 as
    // 2147483647. NaN and infinities were turned away above, since NaN would pass through clamp
    // into an undefined cast.
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    service->submitScore(id, static_cast<std::int64_t>(std::clamp(std::trunc(score), -limit, limit)));
}

void GameCenterManager::showAchievements() {
    if (const auto service = ready())
        service->showAchievements();
}

void GameCenterManager::reportAchievement(const std::optional<std::string>& id, double steps) {
    if (const auto service = ready())
        service->reportAchievement(id.value_or(""), steps);
}

} // namespace game
