/*
 * Runs the two device setup calls, keep-awake and silent switch, first with their services present
 * and then with both removed.
 */
#include "game/utils/SystemSilentSwitch.h"

#include "game/utils/SystemKeepAwake.h"
#include "runtime/services/AudioMode.h"
#include "runtime/services/ScreenAwake.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using SystemSilentSwitchTest = ServiceFixture;

TEST_F(SystemSilentSwitchTest, TheDeviceIsSetUpWhereItOffersTheSettingsAndSkippedElsewhere) {
    auto& services = runtime().services();
    SystemKeepAwake::init();
    SystemSilentSwitch::init();
    EXPECT_TRUE(services.screenAwake()->keepAwake());
    EXPECT_EQ(services.audioMode()->mode(), rt::AudioPlaybackMode::Ambient)
        << "sound follows the silent switch";

    // With the services gone both calls must return quietly. No expectation follows, because
    // getting through them without a crash is the whole check.
    services.remove(rt::ServiceRegistry::SCREEN_AWAKE);
    services.remove(rt::ServiceRegistry::AUDIO_MODE);
    SystemKeepAwake::init();
    SystemSilentSwitch::init();
}

} // namespace
} // namespace game::testing
