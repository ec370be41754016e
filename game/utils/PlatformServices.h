#pragma once

namespace game {

/// The run state of the wrappers of outside services, as one: the ad network, the boost, the
/// server clock, cross-promotion, sharing, the visitor counter, the store, the starter-pack
/// clock, game services, rating and the idle watch.
class PlatformServices final {
public:
    PlatformServices() = delete;

    /// Forgets every wrapper's run (timers, open requests, listeners on their dispatchers,
    /// singletons), as at the start of the app. The hub's reset calls it while the runtime
    /// still stands, so open requests and timers are dropped on the runtime that made them.
    static void reset();
};

} // namespace game
