#include "game/mobile/GameCenterID.h"

#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace game {

std::string GameCenterID::LEADERBOARD_IOS_ESCAPE() {
    return rt::Runtime::current().settings().getString("LEADERBOARD_IOS_ESCAPE");
}

std::string GameCenterID::LEADERBOARD_AND_ESCAPE() {
    return rt::Runtime::current().settings().getString("LEADERBOARD_AND_ESCAPE");
}

} // namespace game
