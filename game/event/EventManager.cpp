#include "game/event/EventManager.h"

#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"

namespace game {

namespace {

/// What one armed listener needs to take itself away again.
struct OneShot {
    std::weak_ptr<rt::EventDispatcher> target;
    rt::ListenerId listener = 0;
    rt::ListenerId captureListener = 0;
    rt::ListenerId stageGuard = 0;
    bool done = false;

    void remove() {
        if (done)
            return;
        done = true;
        if (auto t = target.lock()) {
            t->removeEventListener(listener);
            t->removeEventListener(captureListener);
            t->removeEventListener(stageGuard);
        }
    }
};

} // namespace

EventManager::Remover EventManager::instantEvent(const std::shared_ptr<rt::EventDispatcher>& target,
                                                 const std::string& type, Callback func) {
    if (!target)
        return [] {};
    auto state = std::make_shared<OneShot>();
    state->target = target;
    // The closures hold the state weakly: the remover (held by the caller) owns it, and so does
    // each listener through the dispatcher until it is removed.
    state->listener = target->addEventListener(type, [state, func = std::move(func)](rt::Event& e) {
        if (state->done)
            return;
        state->remove();
        func(e);
    });
    if (auto* display = dynamic_cast<rt::DisplayObject*>(target.get()); display && display->parent()) {
        std::weak_ptr<OneShot> weak = state;
        state->stageGuard = target->addEventListener(rt::Event::REMOVED_FROM_STAGE, [weak](rt::Event& e) {
            // Only the target's own removal counts, not a descendant's bubbling through.
            auto s = weak.lock();
            if (s && e.target() == e.currentTarget())
                s->remove();
        });
    }
    return [state] { state->remove(); };
}

rt::ListenerId EventManager::stageEvent(const std::shared_ptr<rt::DisplayObject>& target,
                                        const std::string& type, rt::Listener func,
                                        std::function<void(rt::ListenerId)> onAdded) {
    if (!target)
        return 0;
    if (auto* stage = target->stage())
        return stage->addEventListener(type, std::move(func));
    std::weak_ptr<rt::DisplayObject> weak = target;
    instantEvent(target, rt::Event::ADDED_TO_STAGE,
                 [weak, type, func = std::move(func), onAdded = std::move(onAdded)](rt::Event&) {
                     auto t = weak.lock();
                     if (!t || !t->stage())
                         return;
                     const auto id = t->stage()->addEventListener(type, func);
                     if (onAdded)
                         onAdded(id);
                 });
    return 0;
}

} // namespace game
