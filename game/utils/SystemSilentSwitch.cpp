/*
 * Puts the runtime's audio-mode service into its ambient mode; when no such service is found,
 * nothing happens.
 */
#include "game/utils/SystemSilentSwitch.h"

#include "runtime/Runtime.h"
#include "runtime/services/AudioMode.h"
#include "runtime/services/ServiceRegistry.h"

namespace game {

void SystemSilentSwitch::init() {
    if (auto mode = rt::Runtime::current().services().find<rt::AudioMode>(rt::ServiceRegistry::AUDIO_MODE))
        mode->setMode(rt::AudioPlaybackMode::Ambient);
}

} // namespace game
