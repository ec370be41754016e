/*
 * Builds the platform's services from one options struct and publishes the result through a single
 * process-wide pointer. The constructor works from clock and data folder through settings, stores,
 * scheduler and tweens to sound, network and desktop services, because later parts are handed
 * earlier ones. Options choose between real back ends and ones that record or fake. While the game
 * runs, an after-frame hook delivers ended sounds and arrived web answers. Teardown empties the
 * tweens and the scheduler before any member is destroyed.
 */
#include "runtime/Runtime.h"

#include "runtime/Device.h"
#include "runtime/FrameLoop.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "runtime/StoreRegistry.h"
#include "runtime/SystemClock.h"
#include "runtime/TweenEngine.h"
#include "runtime/VirtualClock.h"
#include "runtime/audio/MixerSoundSystem.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/net/BrowserUrlOpener.h"
#include "runtime/net/CurlTransport.h"
#include "runtime/net/FakeTransport.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/RecordingUrlOpener.h"
#include "runtime/services/ServiceRegistry.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace rt {

namespace {

Runtime* installed = nullptr;

} // namespace

// The body reads options_, never the parameter, which has been moved from.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (options_.virtualClock) {
        const auto start = options_.deviceTime.value_or(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch()));
        auto clock = std::make_unique<VirtualClock>(start);
        // A plain view taken before ownership moves to clock_; it stays null on the system clock.
        virtualClock_ = clock.get();
        clock_ = std::move(clock);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    clock_->setTimeZone(options_.timeZone);
    clock_->setUtcOffset(options_.utcOffset);

    // Presence decides, not the value: a seed of 0 is used as given.
    random_ = options_.seed ? std::make_unique<Random>(*options_.seed) : std::make_unique<Random>();

    dataFolder_ = options_.dataFolder.empty()
                      ? StoreRegistry::defaultFolder(options_.orgName, options_.appName)
                      : options_.dataFolder;

    settings_ = std::make_unique<Settings>();
    if (!options_.settingsDefaults.empty())
        settings_->loadFile(options_.settingsDefaults);
    const auto userSettings =
        options_.settingsUser.empty() ? dataFolder_ / "settings.json" : options_.settingsUser;
    // A missing user file is no error. symlink_status does not follow links, so a dangling link
    // still counts as present.
    std::error_code ec;
    // An unreadable user file is kept aside, as a store would be, so the next start does not
    // stumble over it again and nothing of it is lost.
    if (!settings_->loadFile(userSettings, true) &&
        std::filesystem::symlink_status(userSettings, ec).type() != std::filesystem::file_type::not_found) {
        auto aside = userSettings;
        // The stamp is real time even on a virtual clock, so runs that start at the same virtual
        // time do not share a backup name.
        aside += ".unreadable-" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::system_clock::now().time_since_epoch())
                                                     .count());
        // The error_code form does not throw, so a failed rename is only logged and start-up goes
        // on.
        std::filesystem::rename(userSettings, aside, ec);
        if (ec)
            Log::error("settings: " + userSettings.string() + " could not be moved aside: " + ec.message());
        else
            Log::warning("settings: " + userSettings.filename().string() + " kept as " +
                         aside.filename().string());
    }
    settings_->applyOverrides(options_.settingOverrides);

    device_ = std::make_unique<Device>(options_.language, options_.manufacturer, options_.platform);
    // Both sides are needed: 640 by 0 sets nothing.
    if (options_.screenWidth > 0 && options_.screenHeight > 0)
        device_->setScreenSize(options_.screenWidth, options_.screenHeight);

    stores_ = std::make_unique<StoreRegistry>(dataFolder_);
    scheduler_ = std::make_shared<Scheduler>(*clock_);
    tweens_ = std::make_shared<TweenEngine>(*clock_);
    frameLoop_ = std::make_unique<FrameLoop>(*clock_, virtualClock_, *scheduler_, *tweens_);
    frameLoop_->setFrameRate(options_.frameRate);

    if (options_.mixerSound)
        sound_ = MixerSoundSystem::open();
    // Reached with mixer sound off and also when open() gave nothing.
    if (!sound_)
        sound_ = std::make_shared<RecordingSoundSystem>(clock_.get());
    std::shared_ptr<Transport> transport;
    if (options_.realNetwork)
        transport = std::make_shared<CurlTransport>();
    else
        transport = std::make_shared<FakeTransport>();
    http_ = std::make_unique<HttpClient>(std::move(transport));
    // Carries a raw pointer to a store owned by stores_, which is declared before services_ and so
    // is destroyed after it.
    const ServiceRegistry::Setup services{scheduler_, dataFolder_, &stores_->open("rt.billing"),
                                          options_.storeCatalogue};
    if (options_.desktopServices) {
        // A run on the virtual clock is a test: it records pages instead of opening a browser.
        if (options_.virtualClock)
            urlOpener_ = std::make_unique<RecordingUrlOpener>();
        else
            urlOpener_ = std::make_unique<BrowserUrlOpener>();
        services_ = ServiceRegistry::desktop(services);
    } else {
        urlOpener_ = std::make_unique<RecordingUrlOpener>();
        services_ = ServiceRegistry::recording(services);
    }
    frameLoop_->addHook(FramePhase::AfterFrame, [this] {
        sound_->deliverEnded();
        http_->deliverArrived();
    });

    // Installed last: if anything above throws, self is still null and the previously installed
    // runtime stays current.
    installation_.self = this;
    installation_.previous = installed;
    installed = this;
}

Runtime::~Runtime() {
    // Pending calls and playing tweens may hold game objects whose destructors still reach the
    // platform, so they go first, while every service stands.
    tweens_->stopAll();
    scheduler_->clear();
}

Runtime::Installation::~Installation() {
    // Runtimes nest like a stack: with A built and then B, destroying B puts A back.
    if (installed == self)
        installed = previous;
}

Runtime& Runtime::current() {
    if (!installed) {
        Log::error("no runtime installed: construct an rt::Runtime before using the platform");
        std::abort();
    }
    return *installed;
}

Runtime* Runtime::tryCurrent() {
    return installed;
}

} // namespace rt
