#pragma once

#include "runtime/EventDispatcher.h"

#include <memory>
#include <vector>

namespace rt {
class Tween;
} // namespace rt

namespace game {

/// The property tweens that one owner (a button, a popup, the play logic, a water drop) has
/// running, so that the owner can stop all of them at once when it restarts an animation or
/// leaves the stage. Each owner makes its own instance; a finished tween leaves it by itself.
///
/// The manager shares ownership of the tweens it lists, so a pushed tween runs to its end even
/// when the caller keeps no reference. A manager that dies stops its tweens as remove() does.
class TweenManager final {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Lists a running tween. When it finishes it is taken out of the list, unheard and stopped.
    void push(const std::shared_ptr<rt::Tween>& tween);
    /// Stops every listed tween where it is (none sends a finish event afterwards), stops
    /// listening to them and empties the list.
    void remove();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<rt::Tween> tween;
        rt::ListenerId listener;
    };

    void finished(const rt::Tween* tween);

    std::vector<Entry> entries_;
};

} // namespace game
