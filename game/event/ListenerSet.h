#pragma once

#include "runtime/EventDispatcher.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// The listeners one object keeps on dispatchers that outlive it (the run's managers, the
/// services): each is removed when the set is cleared or destroyed, harmlessly when its
/// dispatcher went first.
class ListenerSet final {
public:
    ListenerSet() = default;
    ListenerSet(const ListenerSet&) = delete;
    ListenerSet& operator=(const ListenerSet&) = delete;
    ~ListenerSet() { clear(); }

    void add(const std::shared_ptr<rt::EventDispatcher>& target, const std::string& type,
             rt::Listener listener) {
        if (target)
            entries_.emplace_back(target, target->addEventListener(type, std::move(listener)));
    }

    void clear() {
        for (auto& [target, id] : entries_) {
            if (auto alive = target.lock())
                alive->removeEventListener(id);
        }
        entries_.clear();
    }

    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<std::weak_ptr<rt::EventDispatcher>, rt::ListenerId>> entries_;
};

} // namespace game
