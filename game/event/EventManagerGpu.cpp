/*
 * Arms listeners that fire once by letting a shared record tie the event listener, an optional
 * stage guard and the returned remover together. Whichever of the event, the guard or the caller
 * runs the remover first ends the arming for the others.
 */
#include "game/event/EventManagerGpu.h"

#include "runtime/gpu/GpuDisplayObject.h"

namespace game {

EventManagerGpu::Remover EventManagerGpu::instantEvent(const std::shared_ptr<rt::EventDispatcher>& target,
                                                       const std::string& type, Callback func) {
    if (!target)
        return [] {};

    struct Armed {
        std::weak_ptr<rt::EventDispatcher> target;
        rt::ListenerId listener = 0;
        rt::ListenerId stageGuard = 0;
        bool done = false;
    };
    auto armed = std::make_shared<Armed>();
    armed->target = target;

    Remover remover = [armed] {
        if (armed->done)
            return;
        // Set before the removals, so a second call stops at the check above.
        armed->done = true;
        if (auto t = armed->target.lock()) {
            t->removeEventListener(armed->listener);
            t->removeEventListener(armed->stageGuard);
        }
    };

    // The closures hold the target weakly, so an armed listener never keeps its target alive.
    armed->listener = target->addEventListener(type, [remover, func = std::move(func)](rt::Event& e) {
        remover();
        func(e);
    });
    // Only an object already parented at this moment gets a guard; gaining a parent later adds
    // none.
    const auto* object = dynamic_cast<const rt::gpu::GpuDisplayObject*>(target.get());
    if (object && object->parent())
        armed->stageGuard =
            target->addEventListener(rt::Event::REMOVED_FROM_STAGE, [remover](rt::Event&) { remover(); });
    return remover;
}

} // namespace game
