/*
 * Shares a text and a drawn picture through the platform's share sheet and turns the sheet's
 * reports into one "finished" announcement. The first `share` of a run subscribes to the sheet and
 * calls `prepare`; each later one only draws the next frame into the same bitmap and opens the
 * sheet again. Both steps and the accessors work on one state object held in a slot of the current
 * framework.
 */
#include "game/utils/ShareManager.h"

#include "game/framework/Framework.h"
#include "game/framework/GameScene.h"
#include "game/utils/ArrayFunc.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "runtime/BitmapData.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/render/BitmapDrawer.h"
#include "runtime/services/ServiceRegistry.h"
#include "runtime/services/ShareSheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace game {

namespace {

struct RunState {
    std::string msg;
    std::shared_ptr<rt::MovieClip> clip;
    std::shared_ptr<rt::BitmapData> bitmap;
    std::vector<int> order;
    int count = 0;
    bool prepared = false;
    std::weak_ptr<rt::ShareSheet> sheet;
    std::vector<rt::ListenerHandle> listeners;
};

RunState& run() {
    return Framework::current().slot<RunState>();
}

} // namespace

// Kept by the run, so the next run starts without it.
namespace {
struct MadeOfRun {
    const std::shared_ptr<rt::EventDispatcher> made = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& ShareManager::dispatcher() {
    return Framework::current().slot<MadeOfRun>().made;
}

const std::string& ShareManager::share_msg() {
    return run().msg;
}

const std::shared_ptr<rt::BitmapData>& ShareManager::share_bd() {
    return run().bitmap;
}

const std::vector<int>& ShareManager::frameOrder() {
    return run().order;
}

int ShareManager::count() {
    return run().count;
}

void ShareManager::share() {
    const auto sheet = rt::Runtime::current().services().share();
    if (!sheet || !sheet->isSupported())
        return;
    RunState& state = run();
    // Set before the work and not taken back, so listeners are added once per run; a second set
    // would announce each finished share twice. A clip that could not be made is not tried again
    // either.
    if (!state.prepared) {
        state.prepared = true;
        state.sheet = sheet;
        const auto finishedOn = [&](const char* type, bool counts) {
            // The listener outlives this call, so it copies `counts` and captures none of the
            // locals.
            state.listeners.push_back(sheet->subscribe(type, [counts](rt::Event&) {
                if (counts)
                    finished();
            }));
        };
        // Android reports only that the sheet has gone, so that is its finished share.
        const bool android = Framework::isAndroid();
        // Just one of these two reports counts on a given platform, so a sheet that sends both
        // still gives one finished share.
        finishedOn(rt::ShareSheet::COMPLETE, !android);
        finishedOn(rt::ShareSheet::CLOSED, android);
        finishedOn(rt::ShareSheet::CANCELLED, false);
        finishedOn(rt::ShareSheet::FAILED, false);
        prepare();
    }
    if (state.clip && !state.order.empty()) {
        // With the order {2, 0, 1}, counts 0, 1 and 2 pick frames 2, 0 and 1, and count 3 starts
        // again at 2. The clip numbers its frames from 1, hence the added one below.
        const int frame = state.order[static_cast<std::size_t>(state.count) % state.order.size()];
        state.clip->gotoAndStop(frame + 1);
        state.count += 1;
        rt::render::BitmapDrawer::draw(*state.bitmap, *state.clip);
    }
    sheet->share(state.msg, state.bitmap);
}

void ShareManager::prepare() {
    RunState& state = run();
    const std::string link = rt::Runtime::current().settings().getString("SERVER_BASE_URL") + "/doraz";
    // Built before the clip is looked up, so without the clip the sheet still gets the text, with
    // a null picture.
    state.msg = "App \"Quillfen\"\n" + Localizing::get(TEXT_KEY) + "#quillfen\n" + link;
    state.clip = LinkageManager::getClip(LINKAGE);
    if (!state.clip)
        return;
    // Rounded up so that a fraction of a pixel at the edge is kept (100.2 gives 101), and at least
    // 1 so that an empty clip still gives a valid size.
    const int width = std::max(1, static_cast<int>(std::ceil(state.clip->width())));
    const int height = std::max(1, static_cast<int>(std::ceil(state.clip->height())));
    state.bitmap = std::make_shared<rt::BitmapData>(width, height, true, 0xFFFFFFFFu);
    std::vector<int> frames(static_cast<std::size_t>(state.clip->totalFrames()));
    std::iota(frames.begin(), frames.end(), 0);
    state.order = ArrayFunc::shuffle(frames);
}

void ShareManager::finished() {
    // Without a current scene the event is logged with an empty name.
    const std::string scene = Framework::current().scene ? Framework::current().scene->scene : std::string();
    FirebaseManager::logEvent(FirebaseManager::SHARE_COMPLETE, FirebaseManager::PARAM_SCENE, scene);
    dispatcher()->dispatchEvent(rt::Event(rt::Event::COMPLETE));
}

} // namespace game
