#pragma once

#include "runtime/services/BillingProduct.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class Clock;
class VirtualClock;
class Scheduler;
class TweenEngine;
class Random;
class StoreRegistry;
class Settings;
class Device;
class FrameLoop;
class SoundSystem;
class HttpClient;
class UrlOpener;
class ServiceRegistry;

/// How a Runtime is put together. Everything has a default, so `Runtime{{}}` is a headless
/// runtime on a virtual clock.
struct RuntimeOptions {
    /// A virtual clock (tests, headless runs: time moves only when told) or the system clock.
    bool virtualClock = true;
    /// Device time (epoch) the virtual clock starts at; the system clock ignores it.
    std::optional<std::chrono::milliseconds> deviceTime;
    /// Local calendar zone: an IANA name ("Europe/Berlin") or empty for the system's zone.
    std::string timeZone;
    /// A fixed UTC offset; when set it wins over `timeZone`.
    std::optional<std::chrono::minutes> utcOffset;

    /// Folder of the local stores. Empty: the platform's per-user folder for org/app.
    std::filesystem::path dataFolder;
    std::string orgName = "app";
    std::string appName = "app";

    /// Settings: the defaults file, then the user file, then NAME=VALUE lines. No defaults file
    /// when empty; the user file defaults to "settings.json" in the data folder and may be
    /// missing.
    std::filesystem::path settingsDefaults;
    std::filesystem::path settingsUser;
    std::vector<std::string> settingOverrides;

    /// Seed of the random source; none: seeded from the device's entropy.
    std::optional<std::uint64_t> seed;

    /// Device facts; empty values are read from the platform.
    std::string language;
    std::string manufacturer;
    std::string platform;
    /// Screen size in pixels; 0 leaves it to the window front end.
    int screenWidth = 0;
    int screenHeight = 0;

    /// Frames per second until the stage asks for another rate.
    double frameRate = 45.0;

    /// Sound through SDL2_mixer (the recording back end when no device opens); off: the
    /// recording back end, which plays nothing and records what was asked.
    bool mixerSound = false;
    /// Web requests over libcurl; off: an rt::FakeTransport that the test scripts through
    /// `http().transport()`, so nothing leaves the process.
    bool realNetwork = false;
    /// Desktop stand-ins of the phone's services and the system browser; off: the recording
    /// stand-ins and a recording URL opener.
    bool desktopServices = false;
    /// The products of the desktop (or recording) store.
    std::vector<BillingProduct> storeCatalogue;
};

/// The aggregate the game reaches its platform through.
///
/// Constructing a Runtime installs it as `current()`; destroying it puts back whatever was
/// installed before (normally nothing), after all its members are gone. main() builds one, each
/// test builds its own. The Runtime owns every service; objects that may outlive it (timers,
/// tweens) hold the services they need weakly. Members added later go below the existing ones,
/// so they are torn down first, while the clock, scheduler and stores still stand.
class Runtime final {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The installed runtime. Calling it with none installed is a programming error (aborts).
    static Runtime& current();
    /// The installed runtime or nullptr.
    static Runtime* tryCurrent();

    const RuntimeOptions& options() const { return options_; }
    /// The folder the local stores live in (the option, or the platform's default).
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    Clock& clock() { return *clock_; }
    /// The virtual clock, or nullptr when running on the system clock.
    VirtualClock* virtualClock() { return virtualClock_; }
    Scheduler& scheduler() { return *scheduler_; }
    const std::shared_ptr<Scheduler>& schedulerPtr() const { return scheduler_; }
    TweenEngine& tweens() { return *tweens_; }
    const std::shared_ptr<TweenEngine>& tweensPtr() const { return tweens_; }
    Random& random() { return *random_; }
    StoreRegistry& stores() { return *stores_; }
    Settings& settings() { return *settings_; }
    Device& device() { return *device_; }
    FrameLoop& frameLoop() { return *frameLoop_; }
    /// Sound, web requests, the browser and the phone's services. Sound-finished notices and
    /// web outcomes are delivered in the frame's after-frame phase, before anything drawn there.
    SoundSystem& sound() { return *sound_; }
    const std::shared_ptr<SoundSystem>& soundPtr() const { return sound_; }
    HttpClient& http() { return *http_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    ServiceRegistry& services() { return *services_; }

private:
    /// Puts back the previous runtime when destroyed. Declared first, so it goes last: objects
    /// torn down with the other members still find this runtime and its remaining services.
    struct Installation {
        Runtime* self = nullptr;
        Runtime* previous = nullptr;
        Installation() = default;
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation();
    };

    Installation installation_;
    RuntimeOptions options_;
    std::filesystem::path dataFolder_;

    // Declaration order is construction order; teardown runs the other way, so the frame loop
    // and the tweens go before the scheduler and the clock they read.
    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<StoreRegistry> stores_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<TweenEngine> tweens_;
    std::unique_ptr<FrameLoop> frameLoop_;
    std::shared_ptr<SoundSystem> sound_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<ServiceRegistry> services_;
};

} // namespace rt
