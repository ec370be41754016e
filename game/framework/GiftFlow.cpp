/*
 * Joins the gift window to the share sheet: the window's share request opens the sheet, and a
 * completed share is passed back to the window joined last.
 */
#include "game/framework/GiftFlow.h"

#include "game/framework/Framework.h"
#include "game/popup/PopGift.h"
#include "game/utils/ShareManager.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/ListenerHandle.h"

namespace game {

namespace {

/// The window joined last and its two registrations; a new window replaces them.
struct GiftRoad {
    std::weak_ptr<PopGift> window;
    rt::ListenerHandle ask;
    rt::ListenerHandle finished;
};

} // namespace

std::shared_ptr<PopGift> GiftFlow::open() {
    auto gift = PopGift::create();
    if (!gift)
        return nullptr;
    auto& road = Framework::current().slot<GiftRoad>();
    // The open window keeps the registrations it already has, so asking again subscribes nothing
    // twice.
    if (road.window.lock() == gift)
        return gift;
    road.window = gift;
    road.ask = gift->subscribe(PopGift::EVENT_SHARE, [](rt::Event&) { ShareManager::share(); });
    // Held weakly, so the registration kept in the run's slot does not keep a closed window alive.
    std::weak_ptr<PopGift> weak = gift;
    road.finished = ShareManager::dispatcher()->subscribe(rt::Event::COMPLETE, [weak](rt::Event&) {
        if (auto window = weak.lock())
            window->shared();
    });
    return gift;
}

} // namespace game
