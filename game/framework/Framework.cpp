#include "game/framework/Framework.h"

#include "runtime/Device.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"

#include <cstdlib>
#include <string>

namespace game {

namespace {
// The run going on; the runs nest as their owners do (a host inside a test's run).
Framework*& installed() {
    static Framework* run = nullptr;
    return run;
}
} // namespace

Framework::Framework() : previous_(installed()) {
    installed() = this;
}

Framework::~Framework() {
    // The display tree goes first: its windows and widgets may still tell the run's parts that
    // they leave. Then the hub's objects in the reverse of their making, then the slots, newest
    // first, since what was made last may use what was made before it until it goes.
    root.reset();
    goldTimer.reset();
    sound.reset();
    ui.reset();
    data.reset();
    logic.reset();
    scene.reset();
    while (!slots_.empty()) {
        auto last = std::move(slots_.back().object);
        slots_.pop_back();
        last.reset();
    }
    installed() = previous_;
}

Framework& Framework::current() {
    if (!installed()) {
        rt::Log::error("no game run installed");
        std::abort();
    }
    return *installed();
}

Framework* Framework::tryCurrent() {
    return installed();
}

bool Framework::isAndroid() {
    return rt::Runtime::current().device().manufacturer().find("Android") != std::string::npos;
}

bool Framework::isIOS() {
    return rt::Runtime::current().device().manufacturer().find("iOS") != std::string::npos;
}

} // namespace game
