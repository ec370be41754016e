#pragma once

namespace game {

/// Lets the game's sound follow the device's silent switch, where the device offers an audio
/// mode.
class SystemSilentSwitch final {
public:
    SystemSilentSwitch() = delete;

    static void init();
};

} // namespace game
