#pragma once

#include <functional>

namespace rt {
class DisplayObject;
}

namespace game {

/// A timeline poses a placed instance (position, visibility) after the library has made it and
/// before it is added, so what a widget decides about its own looks waits for its first parent.
class FirstPlacement final {
public:
    FirstPlacement() = delete;

    /// Runs `fn` once, when `object` itself first joins a parent.
    static void then(rt::DisplayObject& object, std::function<void()> fn);
};

} // namespace game
