#pragma once

#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/services/RecordingAnalytics.h"
#include "runtime/services/ServiceRegistry.h"
#include "tests/game/framework/PlayFixture.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace game::testing {

/// The game in its game scene, for the reward windows and the gem shop: what was played and
/// logged is counted.
class GiftFixture : public PlayFixture {
protected:
    /// How many times the library sound `name` ("sound_cashreg") was started.
    std::size_t played(const std::string& name) {
        auto* sound = dynamic_cast<rt::RecordingSoundSystem*>(&runtime().sound());
        if (!sound)
            return 0;
        const auto& plays = sound->plays();
        return static_cast<std::size_t>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.name == name; }));
    }
    /// How many times the analytics event `name` was reported.
    std::size_t logged(const std::string& name) {
        auto analytics = std::dynamic_pointer_cast<rt::RecordingAnalytics>(runtime().services().analytics());
        if (!analytics)
            return 0;
        const auto& events = analytics->events();
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }
};

} // namespace game::testing
