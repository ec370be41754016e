#pragma once

namespace game {

/// The double-earnings boost. Its clock, store and controls arrive with the boost itself; until
/// then no boost ever runs.
class AD2xManager final {
public:
    AD2xManager() = delete;

    /// Whether the boost runs; every income total is doubled while it does.
    static bool isEnable();
};

} // namespace game
