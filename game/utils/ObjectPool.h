#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace game {

/// Keeps short-lived objects (floating amounts, water drops, shop rows, can cards) for reuse,
/// so they are not made again from the library each time.
///
/// Two lists, both in order of arrival: the active objects (handed out) and the idle ones
/// (returned). The pool shares ownership of every object it lists; it creates objects only
/// through `onCreate`, never destroys them and never caps their number. As a rule an effect
/// class keeps one static pool for the run.
template <class T> class ObjectPool final {
public:
    using Pointer = std::shared_ptr<T>;

    /// Makes a new object when no idle one is left. Unset, it gives nothing.
    std::function<Pointer()> onCreate;

    /// The oldest idle object, or a new one from `onCreate` when none is idle. The result (even
    /// an empty one) joins the active list. The caller resets its look and position.
    Pointer getInstance() {
        Pointer obj;
        if (idle_.empty()) {
            if (onCreate)
                obj = onCreate();
        } else {
            obj = idle_.front();
            idle_.erase(idle_.begin());
        }
        active_.push_back(obj);
        return obj;
    }

    /// Moves the first active entry equal to `obj` to the end of the idle list. An object that
    /// is not active (never handed out, or already returned) is ignored.
    void returnInstance(const Pointer& obj) {
        auto it = std::find(active_.begin(), active_.end(), obj);
        if (it == active_.end())
            return;
        active_.erase(it);
        idle_.push_back(obj);
    }

    /// Copies of the two lists.
    std::vector<Pointer> activeList() const { return active_; }
    std::vector<Pointer> deactiveList() const { return idle_; }

    /// Forgets both lists; the objects themselves are left as they are.
    void dispose() {
        active_.clear();
        idle_.clear();
    }

private:
    std::vector<Pointer> active_;
    std::vector<Pointer> idle_;
};

} // namespace game
