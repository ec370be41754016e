#pragma once

#include "runtime/ListenerHandle.h"

#include <memory>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace game {

class VersionCheck;

/// The hub's hand-overs: `init` makes the run's objects in their fixed order at frame 2 of the
/// main stage and starts the services; the title, intro, game and second-ending frames hand on
/// to the managers from here. It answers the activation cycle and the back key for the run.
///
/// Its own state (the hub's listeners, the version switch) is a slot of the current run.
class GameFlow final {
public:
    GameFlow() = default;

    static void init(const std::shared_ptr<rt::MovieClip>& mainStage);
    static void title();
    static void title2();
    static void intro();
    static void game();
    static void ending2();

private:
    void onKeyDown(rt::Event& e);
    void onActivate(rt::Event& e);
    void onDeactivate(rt::Event& e);

    std::shared_ptr<VersionCheck> versionCheck_;
    rt::ListenerHandle keyDown_;
    rt::ListenerHandle activate_;
    rt::ListenerHandle deactivate_;
};

} // namespace game
