/*
 * Answers the platform question through Framework and leaves the fever reminder empty.
 */
#include "game/mobile/LocalNotificationManager.h"

#include "game/framework/Framework.h"

namespace game {

bool LocalNotificationManager::isAndroidOff() {
    return Framework::isAndroid();
}

void LocalNotificationManager::alwaysFever() {}

} // namespace game
