/*
 * Builds the counter's address from a setting and a site key, then loads that picture into an
 * off-screen loader and loads it again on a timer. Both parts are checked before the address is
 * stored, so a refused value leaves the address empty and creates neither loader nor timer. The
 * run's slots own the loader and timer.
 */
#include "game/utils/VisitorCounter.h"

#include "game/framework/Framework.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Timer.h"
#include "runtime/net/PictureLoader.h"
#include "runtime/net/Url.h"

#include <algorithm>

namespace game {

VisitorCounter::State& VisitorCounter::state() {
    return Framework::current().slot<State>();
}

namespace {

struct RunState {
    std::shared_ptr<rt::PictureLoader> loader;
    std::shared_ptr<rt::Timer> timer;
};

RunState& run() {
    return Framework::current().slot<RunState>();
}

} // namespace

const std::shared_ptr<rt::PictureLoader>& VisitorCounter::loader() {
    return run().loader;
}

bool VisitorCounter::isSiteKey(const std::string& key) {
    // Explicit ranges keep the test to ASCII whatever the locale; "abc123def456" passes, and one
    // capital or a thirteenth character fails.
    return key.size() == SITE_KEY_LENGTH && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

void VisitorCounter::init(std::string siteKey) {
    if (VisitorCounter::state().isInit_)
        return;
    // Set before the checks, so isInit() is true even after a refusal and a later call does not
    // try again.
    VisitorCounter::state().isInit_ = true;
    std::string host = rt::Runtime::current().settings().getString("VISITOR_COUNTER_HOST");
    // Trailing slashes go first, since the check below would refuse a host that still ends in one.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (!isSiteKey(siteKey)) {
        rt::Log::warning("VisitorCounter: VISITOR_COUNTER_SITE_KEY is not 12 lower-case letters and digits");
        return;
    }
    // Scheme and host only: a path, query or fragment would point the request elsewhere.
    const auto afterScheme = host.find("://");
    // The search starts 3 characters on, past the "://" itself. An "@" is refused because the text
    // before it would be user information and the real host would be what follows.
    if (!rt::Url::isWebAddress(host) || afterScheme == std::string::npos ||
        host.find_first_of("/?#@", afterScheme + 3) != std::string::npos) {
        rt::Log::warning("VisitorCounter: VISITOR_COUNTER_HOST is not a scheme and host");
        return;
    }
    VisitorCounter::state().url_ = host + "/cwidget/" + siteKey + "/ffffff000000.png";

    RunState& state = run();
    state.loader = std::make_shared<rt::PictureLoader>();
    state.loader->setMouseEnabled(false);
    state.loader->setMouseChildren(false);
    state.loader->load(VisitorCounter::state().url_);
    // Without a root the loader is on no display list, but it still loads and reloads.
    if (Framework::current().root)
        Framework::current().root->addChild(state.loader);
    state.loader->setX(HIDDEN_AT);
    state.loader->setY(HIDDEN_AT);
    state.timer = std::make_shared<rt::Timer>(RELOAD_PERIOD);
    state.timer->addEventListener(rt::Timer::TIMER, [](rt::Event&) {
        // The listener looks the loader up in the run's slot at each tick and captures nothing, so
        // the timer does not keep the loader alive.
        if (run().loader)
            run().loader->load(VisitorCounter::state().url_);
    });
    state.timer->start();
}

} // namespace game
