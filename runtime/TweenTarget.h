#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {

/// What a tween moves: a numeric value reached through a getter and a setter, and whether the
/// owner of that value still exists. A tween whose target is gone stops without a finish event.
struct TweenTarget {
    std::function<double()> get;
    std::function<void(double)> set;
    /// Empty means "always there" (plain variables, objects that outlive the tween).
    std::function<bool()> alive;

    bool isAlive() const { return !alive || alive(); }

    /// A named property of any object with `getProperty(name)` (giving a number, or an optional
    /// number that is empty for an unknown name) and `setProperty(name, double)` (display
    /// objects: "x", "y", "scaleX", "scaleY", "rotation", "alpha" …). The object is held weakly;
    /// an unknown property or a dead object reads as 0.
    template <class T> static TweenTarget property(std::weak_ptr<T> object, std::string name) {
        TweenTarget target;
        target.get = [object, name] {
            auto o = object.lock();
            return o ? number(o->getProperty(name)) : 0.0;
        };
        target.set = [object, name](double value) {
            if (auto o = object.lock())
                o->setProperty(name, value);
        };
        target.alive = [object] { return !object.expired(); };
        return target;
    }
    template <class T> static TweenTarget property(const std::shared_ptr<T>& object, std::string name) {
        return property(std::weak_ptr<T>(object), std::move(name));
    }

private:
    template <class V> static double number(const V& value) {
        if constexpr (requires { value.has_value(); })
            return value.has_value() ? static_cast<double>(*value) : 0.0;
        else
            return static_cast<double>(value);
    }
};

} // namespace rt
