/*
 * Checks how leaderboard, score and achievement calls reach the game service of the current
 * platform, by reading the list of calls that the desktop service records. The device's
 * manufacturer text selects the platform: on Android a sign-in comes first only when the player is
 * signed out, on iOS it comes before every operation. Without a usable service nothing is called.
 * The board ids are read from the settings.
 */
#include "game/mobile/GameCenterManager.h"

#include "game/mobile/GameCenterID.h"
#include "runtime/Device.h"
#include "runtime/Settings.h"
#include "runtime/services/DesktopGameServices.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using Calls = std::vector<std::string>;

class GameCenterManagerTest : public ServiceFixture {
protected:
    // The registry must hold a desktop service under this name: the result of find is dereferenced
    // and cast without a check.
    rt::DesktopGameServices& services(const char* name) {
        return static_cast<rt::DesktopGameServices&>(*runtime().services().find<rt::GameServices>(name));
    }
};

TEST_F(GameCenterManagerTest, OnAndroidEveryOperationFirstSignsInWhenSignedOut) {
    // The platform has to be set before the first operation, which picks its service by it.
    runtime().device().setManufacturer("Android Linux");
    auto& games = services(rt::ServiceRegistry::GAME_SERVICES_ANDROID);
    GameCenterManager::showLeaderboard();
    GameCenterManager::submitScore(GameCenterID::LEADERBOARD_AND_ESCAPE(), 3);
    EXPECT_EQ(games.calls(),
              (Calls{"signIn", "leaderboard *", "score " + GameCenterID::LEADERBOARD_AND_ESCAPE() + " 3"}))
        << "the stand-in signs in at once, so only the first operation asks";
    // Signed out again, the next operation has to ask anew: the last two calls are the sign-in and
    // then the achievements.
    games.setSignedIn(false);
    GameCenterManager::showAchievements();
    EXPECT_EQ(games.calls().back(), "achievements");
    EXPECT_EQ(games.calls()[games.calls().size() - 2], "signIn");
}

TEST_F(GameCenterManagerTest, OnIOSThePlayerIsAuthenticatedAtEveryOperation) {
    runtime().device().setManufacturer("Apple iOS");
    auto& games = services(rt::ServiceRegistry::GAME_SERVICES_IOS);
    // init signs in once and showing the board does so again, although the player is already
    // signed in by then; hence two entries before the board.
    GameCenterManager::init();
    GameCenterManager::showLeaderboard(GameCenterID::LEADERBOARD_IOS_BALL());
    EXPECT_EQ(games.calls(),
              (Calls{"signIn", "signIn", "leaderboard " + GameCenterID::LEADERBOARD_IOS_BALL()}));
}

TEST_F(GameCenterManagerTest, WithoutAServiceEveryOperationDoesNothing) {
    auto& games = services(rt::ServiceRegistry::GAME_SERVICES_IOS);
    // The service is still registered but reports no support, so not even a sign-in may be
    // recorded.
    games.setSupported(false);
    GameCenterManager::init();
    GameCenterManager::showLeaderboard();
    GameCenterManager::submitScore("board", 1);
    GameCenterManager::showAchievements();
    GameCenterManager::reportAchievement("a", 1);
    EXPECT_TRUE(games.calls().empty());

    // Now the lookup itself finds nothing, and the call has to return without using a service.
    // `games` is not read after this, since the object may be gone with its entry.
    runtime().services().remove(rt::ServiceRegistry::GAME_SERVICES_IOS);
    GameCenterManager::showAchievements();
}

TEST_F(GameCenterManagerTest, TheBoardIdsAreTheSettings) {
    const auto& settings = runtime().settings();
    EXPECT_EQ(GameCenterID::LEADERBOARD_IOS_BALL(), settings.getString("LEADERBOARD_BALL_IOS"));
    EXPECT_EQ(GameCenterID::LEADERBOARD_IOS_ESCAPE(), settings.getString("LEADERBOARD_ESCAPE_IOS"));
    EXPECT_EQ(GameCenterID::LEADERBOARD_AND_BALL(), settings.getString("LEADERBOARD_BALL_ANDROID"));
    EXPECT_EQ(GameCenterID::LEADERBOARD_AND_ESCAPE(), settings.getString("LEADERBOARD_ESCAPE_ANDROID"));
    // Two missing settings would compare as equal, so one id is also checked to have a value.
    EXPECT_FALSE(GameCenterID::LEADERBOARD_AND_ESCAPE().empty());
}

} // namespace
} // namespace game::testing
