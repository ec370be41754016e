/*
 * Asks whether to quit and carries out the answer. create opens a window and records it weakly in
 * the run's state, which blocks a second one until the window leaves the stage; both buttons log
 * and close, and yes then calls the AppExit service.
 */
#include "game/popup/PopExit.h"

#include "game/framework/Framework.h"
#include "game/popup/OpenWindow.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/services/AppExit.h"
#include "runtime/services/ServiceRegistry.h"

namespace game {

PopExit::State& PopExit::state() {
    return Framework::current().slot<State>();
}

std::shared_ptr<PopExit> PopExit::create() {
    if (!state().pop_.expired())
        return nullptr;
    FirebaseManager::logEvent("popExit");
    auto window = openWindow<PopExit>(LINKAGE, "PopExit");
    state().pop_ = window;
    return window;
}

void PopExit::symbolReady() {
    std::weak_ptr<PopExit> weak = std::static_pointer_cast<PopExit>(shared_from_this());
    // Clearing the record on removal allows a new question at once, even if something still holds
    // a reference to the closed window. Removal events from other targets are ignored.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [](rt::Event& e) {
        if (e.target() == e.currentTarget())
            state().pop_.reset();
    });
    if (auto yes = getChildByName("btn_yes")) {
        yes->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            FirebaseManager::logEvent("popExit-yes");
            if (auto self = weak.lock())
                self->remove();
            // Looked up outside the weak check, so a yes still quits if the window is already
            // gone; without the service the window just closes.
            if (auto exit =
                    rt::Runtime::current().services().find<rt::AppExit>(rt::ServiceRegistry::APP_EXIT))
                exit->exit();
        });
    }
    if (auto no = getChildByName("btn_no")) {
        no->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            FirebaseManager::logEvent("popExit-no");
            if (auto self = weak.lock())
                self->remove();
        });
    }
}

} // namespace game
