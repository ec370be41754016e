#pragma once

#include "runtime/EventDispatcher.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
class Event;
} // namespace rt

namespace game {

/// A shake of one numeric property of a display object ("x" for the game's refusal shake),
/// one step per frame of the target, each step decided by an easing (`Normal` is the game's).
///
/// Ownership: `create` starts the shake and the caller may drop what it returns: the target's
/// per-frame listener keeps the shake alive until the easing ends it (or the target dies). The
/// shake holds its target weakly.
class Shock final {
public:
    /// How a shake moves: `init` runs once at the start, `enterframe` once per frame and
    /// answers true when the shake is over. Both read and write the shake's public fields.
    struct Easing {
        std::function<void(Shock&)> init;
        std::function<bool(Shock&)> enterframe;
    };

    /// Only `create` makes shakes.
    class Key {
        friend class Shock;
        Key() = default;
    };

    /// Starts a shake of `prop` of `target`. The power is rounded down to a whole number; a
    /// negative or non-finite power counts as 0 (the shake then ends on its first frame
    /// without moving anything). A null target starts nothing and gives null.
    static std::shared_ptr<Shock> create(const std::shared_ptr<rt::DisplayObject>& target, std::string prop,
                                         Easing easing, double power);

    Shock(Key, const std::shared_ptr<rt::DisplayObject>& target, std::string prop, Easing easing,
          double power);
    Shock(const Shock&) = delete;
    Shock& operator=(const Shock&) = delete;

    /// The property's current value (0 once the target is gone).
    double value() const;
    void setValue(double v);
    void add(double delta) { setValue(value() + delta); }
    /// Whether the shake still listens to its target's frames.
    bool isRunning() const { return listener_.active(); }

    std::weak_ptr<rt::DisplayObject> target;
    std::string prop;
    double power = 0;
    /// The current direction, +1 or -1.
    double b = 1;

private:
    void onEnterFrame();
    void finish();

    Easing easing_;
    rt::ListenerHandle listener_;
};

} // namespace game
