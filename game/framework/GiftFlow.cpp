#include "game/framework/GiftFlow.h"

#include "game/framework/Framework.h"
#include "game/framework/PlayControl.h"
#include "game/popup/PopFever.h"
#include "game/popup/PopGift.h"
#include "game/utils/ShareManager.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/ListenerHandle.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

#include <chrono>

namespace game {

namespace {

/// The rain has just left the screen; a question opened in the same moment would cover the
/// last lemons' pay-out labels.
constexpr std::chrono::milliseconds PROMPT_AFTER_FEVER{1000};

/// The window joined last and its two registrations; a new window replaces them. The fever
/// that a gift starts asks for the milestone question once it is over, for the whole run.
struct GiftRoad {
    std::weak_ptr<PopGift> window;
    rt::ListenerHandle ask;
    rt::ListenerHandle finished;
    rt::ListenerHandle feverOver;
    rt::ScheduledCall promptCheck;
};

void askAfterFever(GiftRoad& road) {
    if (road.feverOver)
        return;
    road.feverOver = PopFever::dispatch()->subscribe(PopFever::EVENT_COMPLETE, [&road](rt::Event&) {
        road.promptCheck = rt::Runtime::current().scheduler().schedule(PROMPT_AFTER_FEVER, [] {
            // The check itself stays out of the other scenes and below stage 4.
            if (auto* play = Framework::current().play())
                play->updateMSGTutori();
        });
    });
}

} // namespace

std::shared_ptr<PopGift> GiftFlow::open() {
    auto gift = PopGift::create();
    if (!gift)
        return nullptr;
    auto& road = Framework::current().slot<GiftRoad>();
    askAfterFever(road);
    if (road.window.lock() == gift)
        return gift;
    road.window = gift;
    road.ask = gift->subscribe(PopGift::EVENT_SHARE, [](rt::Event&) { ShareManager::share(); });
    std::weak_ptr<PopGift> weak = gift;
    road.finished = ShareManager::dispatcher()->subscribe(rt::Event::COMPLETE, [weak](rt::Event&) {
        if (auto window = weak.lock())
            window->shared();
    });
    return gift;
}

} // namespace game
