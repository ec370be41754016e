#pragma once

namespace game {

/// Keeps the screen from dimming or locking while the game runs, where the device offers it.
class SystemKeepAwake final {
public:
    SystemKeepAwake() = delete;

    static void init();
};

} // namespace game
