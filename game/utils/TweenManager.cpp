#include "game/utils/TweenManager.h"

#include "runtime/Tween.h"

#include <algorithm>

namespace game {

TweenManager::~TweenManager() {
    remove();
}

void TweenManager::push(const std::shared_ptr<rt::Tween>& tween) {
    if (!tween)
        return;
    const rt::Tween* raw = tween.get();
    // The listener reaches this manager, which unhears every tween before it dies.
    const auto id = tween->addEventListener(rt::Tween::FINISH, [this, raw](rt::Event&) { finished(raw); });
    entries_.push_back({tween, id});
}

void TweenManager::remove() {
    // Taken out first: stopping a tween must not find the list half emptied.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) {
        e.tween->removeEventListener(e.listener);
        e.tween->stop();
    }
}

void TweenManager::finished(const rt::Tween* tween) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [tween](const Entry& e) { return e.tween.get() == tween; });
    if (it == entries_.end())
        return;
    const Entry e = *it;
    entries_.erase(it);
    e.tween->removeEventListener(e.listener);
    e.tween->stop();
}

} // namespace game
