#include "CommandLine.h"
#include "EchoText.h"
#include "ScriptRunner.h"
#include "game/debug/StateReport.h"
#include "game/framework/GameHost.h"
#include "game/utils/GameAssets.h"
#include "game/utils/InAppUtil.h"
#include "runtime/FrameLoop.h"
#include "runtime/FramePhase.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Stage.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/BillingProduct.h"
#include "runtime/services/DesktopAdNetwork.h"
#include "runtime/services/DesktopAppExit.h"
#include "runtime/services/DesktopBilling.h"
#include "runtime/services/ServiceRegistry.h"
#include "runtime/services/StandInOverlay.h"
#include "runtime/window/SdlFrontEnd.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr int DESIGN_WIDTH = 640;
constexpr int DESIGN_HEIGHT = 960;
constexpr std::chrono::milliseconds NETWORK_WAIT{5000};

/// The desktop store sells the game's products, at the catalogue's dollar prices.
std::vector<rt::BillingProduct> desktopCatalogue(const CommandLine& cl) {
    rt::Settings settings;
    settings.loadFile(game::GameAssets::file("settings.json"));
    settings.applyOverrides(cl.settings);
    std::vector<rt::BillingProduct> catalogue;
    for (const auto& product : game::InAppUtil::products(settings)) {
        if (!product.id.empty())
            catalogue.push_back({product.id, product.id, product.defaultPrice, "USD", 0});
    }
    return catalogue;
}

rt::RuntimeOptions runtimeOptions(const CommandLine& cl) {
    rt::RuntimeOptions options;
    options.virtualClock = cl.headless;
    // The window is the real thing: the mixer, the network and the desktop service stand-ins.
    // Headless runs play into the recorder, answer web requests from nowhere and let tests
    // decide what the services do.
    options.mixerSound = !cl.headless;
    options.realNetwork = !cl.headless || cl.network;
    options.desktopServices = !cl.headless || cl.standIns;
    if (options.desktopServices)
        options.storeCatalogue = desktopCatalogue(cl);
    if (cl.deviceTime)
        options.deviceTime = std::chrono::milliseconds(*cl.deviceTime);
    options.dataFolder = cl.dataDir;
    // The per-user folder the saves live in when no --data-dir is given.
    options.orgName = "quillfen";
    options.appName = "quillfen";
    options.settingsDefaults = game::GameAssets::file("settings.json");
    options.settingOverrides = cl.settings;
    options.seed = cl.seed;
    options.language = cl.language;
    options.platform = cl.platform;
    return options;
}

/// The folders and files named on the command line, checked before anything starts: a run on a
/// wrong folder would fail later with less to say, or quietly save nothing.
bool checkPaths(const CommandLine& cl, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (cl.assetDirGiven) {
        const fs::path root = cl.assetDir;
        const bool complete = !cl.assetDir.empty() && fs::is_directory(root, ec) &&
                              fs::is_regular_file(root / "settings.json", ec) &&
                              fs::is_regular_file(root / "lang" / "local.xml", ec) &&
                              fs::is_directory(root / "library", ec);
        if (!complete) {
            error = "--assets " + EchoText::quoted(cl.assetDir) +
                    " is not an assets folder (settings.json, lang/local.xml, library/)";
            return false;
        }
    }
    if (!cl.script.empty() && cl.script != "-" && fs::is_directory(cl.script, ec)) {
        error = "--script " + EchoText::quoted(cl.script) + " is a folder, not a script";
        return false;
    }
    if (!cl.dataDir.empty()) {
        const bool folder = fs::is_directory(cl.dataDir, ec) ||
                            (!fs::exists(cl.dataDir, ec) && fs::create_directories(cl.dataDir, ec));
        if (!folder) {
            error = "--data-dir " + EchoText::quoted(cl.dataDir) + " is not a folder that can be written";
            return false;
        }
    }
    return true;
}

/// The headless run: a script, or with none the start-up to the title and its state.
int runHeadless(const CommandLine& cl, game::GameHost& host) {
    auto& runtime = rt::Runtime::current();
    // The virtual clock would outrun a real server: each frame waits for the answers on their
    // way, so a request made in one frame is answered in the next.
    rt::FrameHookHandle networkWait;
    if (cl.network) {
        networkWait = runtime.frameLoop().hook(rt::FramePhase::AfterFrame,
                                               [&runtime] { runtime.http().waitForArrivals(NETWORK_WAIT); });
    }
    // The stand-ins' cards go on the stage, where the script taps them as a player would.
    std::shared_ptr<rt::StandInOverlay> overlay;
    if (cl.standIns) {
        auto& services = runtime.services();
        overlay = rt::StandInOverlay::attach(
            host.stage(), std::dynamic_pointer_cast<rt::DesktopAdNetwork>(services.ads()),
            std::dynamic_pointer_cast<rt::DesktopBilling>(services.billing()));
    }
    ScriptRunner runner(host, std::cout, std::cerr);
    if (cl.script.empty()) {
        std::istringstream toTitle("until-frame 22\nstate\n");
        return runner.run(toTitle);
    }
    if (cl.script == "-")
        return runner.run(std::cin);
    std::ifstream file(cl.script);
    if (!file) {
        std::cerr << "cannot read the script " << EchoText::quoted(cl.script) << std::endl;
        return 2;
    }
    return runner.run(file);
}

/// The window run: the real clock, drawing to the screen, the mouse and keyboard.
int runWindow(game::GameHost& host) {
    auto& runtime = rt::Runtime::current();
    rt::window::SdlFrontEnd front(
        host.input(), runtime.frameLoop(), host.renderer(),
        {.title = "Quillfen", .designWidth = DESIGN_WIDTH, .designHeight = DESIGN_HEIGHT});
    if (!front.open())
        return 1;
    auto& services = runtime.services();
    const auto overlay = rt::StandInOverlay::attach(
        host.stage(), std::dynamic_pointer_cast<rt::DesktopAdNetwork>(services.ads()),
        std::dynamic_pointer_cast<rt::DesktopBilling>(services.billing()));
    if (auto exit = std::dynamic_pointer_cast<rt::DesktopAppExit>(services.appExit()))
        exit->setHandler([&front] { front.requestQuit(); });
    front.setQuitHandler([&host] { host.shutdown(); });
    front.run();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::parse(argc, argv, error);
    if (!cl) {
        std::cerr << error << '\n' << CommandLine::usage();
        return 2;
    }
    if (cl->help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (!checkPaths(*cl, error)) {
        std::cerr << error << std::endl;
        return 2;
    }
    if (cl->assetDirGiven)
        game::GameAssets::setRoot(cl->assetDir);
    // Scripts drive the virtual clock; only an unscripted run opens a window.
    if (!cl->script.empty())
        cl->headless = true;
    if (!cl->headless && !rt::window::SdlFrontEnd::displayAvailable()) {
        std::cerr << "no display for a window: running headless to the title instead" << std::endl;
        cl->headless = true;
    }

    rt::Runtime runtime(runtimeOptions(*cl));
    game::GameHost host(DESIGN_WIDTH, DESIGN_HEIGHT);
    if (!cl->headless)
        return runWindow(host);
    const int status = runHeadless(*cl, host);
    host.shutdown();
    return status;
}
