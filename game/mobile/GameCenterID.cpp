/*
 * Looks up leaderboard ids in the runtime settings, by a fixed key for each board; nothing is
 * cached here, so every call reads the settings as they stand at that moment.
 */
#include "game/mobile/GameCenterID.h"

#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace game {

namespace {
std::string setting(const char* name) {
    return rt::Runtime::current().settings().getString(name);
}
} // namespace

std::string GameCenterID::LEADERBOARD_IOS_BALL() {
    return setting("LEADERBOARD_BALL_IOS");
}

std::string GameCenterID::LEADERBOARD_IOS_ESCAPE() {
    return setting("LEADERBOARD_ESCAPE_IOS");
}

std::string GameCenterID::LEADERBOARD_AND_BALL() {
    return setting("LEADERBOARD_BALL_ANDROID");
}

std::string GameCenterID::LEADERBOARD_AND_ESCAPE() {
    return setting("LEADERBOARD_ESCAPE_ANDROID");
}

} // namespace game
