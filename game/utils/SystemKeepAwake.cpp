/*
 * Asks the runtime's screen-awake service to hold the screen on; when no such service is found,
 * nothing happens.
 */
#include "game/utils/SystemKeepAwake.h"

#include "runtime/Runtime.h"
#include "runtime/services/ScreenAwake.h"
#include "runtime/services/ServiceRegistry.h"

namespace game {

void SystemKeepAwake::init() {
    if (auto awake =
            rt::Runtime::current().services().find<rt::ScreenAwake>(rt::ServiceRegistry::SCREEN_AWAKE))
        awake->setKeepAwake(true);
}

} // namespace game
