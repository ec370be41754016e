#pragma once

#include "runtime/services/BillingProduct.h"

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class AdNetwork;
class AnalyticsService;
class AppExit;
class AudioMode;
class BillingService;
class GameServices;
class InstalledApps;
class LocalStore;
class RatingService;
class Scheduler;
class ScreenAwake;
class ShareSheet;

/// The phone's services, each looked up by its class name; a name nobody registered gives
/// null, as a facility missing from the device does.
///
/// The registry owns the services (shared_ptr, since their events may outlive a caller's
/// reference). A service is registered under its interface type and found under the same
/// type; `find` of another type gives null.
class ServiceRegistry final {
public:
    // Class names of the services. SECOND_VIDEO_NETWORK is never registered on the desktop.
    static constexpr const char* ADS = "rt.services.AdNetwork";
    static constexpr const char* SECOND_VIDEO_NETWORK = "rt.services.SecondVideoNetwork";
    static constexpr const char* ANALYTICS = "rt.services.Analytics";
    static constexpr const char* GAME_SERVICES_IOS = "rt.services.GameServices.ios";
    static constexpr const char* GAME_SERVICES_ANDROID = "rt.services.GameServices.android";
    static constexpr const char* RATING = "rt.services.Rating";
    static constexpr const char* SHARE = "rt.services.ShareSheet";
    static constexpr const char* INSTALLED_APPS = "rt.services.InstalledApps";
    static constexpr const char* BILLING = "rt.services.Billing";
    static constexpr const char* SCREEN_AWAKE = "rt.services.ScreenAwake";
    static constexpr const char* AUDIO_MODE = "rt.services.AudioMode";
    static constexpr const char* APP_EXIT = "rt.services.AppExit";

    /// What the stand-ins need from the runtime.
    struct Setup {
        std::weak_ptr<Scheduler> scheduler;
        /// Where the desktop stand-ins write (the analytics log, shared files).
        std::filesystem::path folder;
        /// Keeps unfinished purchases across runs; may be null. Must outlive the registry.
        LocalStore* billingStore = nullptr;
        std::vector<BillingProduct> catalogue;
    };

    /// Desktop stand-ins for every service: they behave as real ones from the game's side and
    /// log what they do.
    static std::unique_ptr<ServiceRegistry> desktop(const Setup& setup);
    /// Recording stand-ins whose outcomes the test decides (RecordingAdNetwork,
    /// RecordingAnalytics, RecordingShareSheet, RecordingBilling; the fire-and-forget services
    /// are the desktop ones, which record their calls and touch nothing outside).
    static std::unique_ptr<ServiceRegistry> recording(const Setup& setup);

    template <class T> void add(const std::string& className, std::shared_ptr<T> service) {
        services_[className] = std::move(service);
    }
    void remove(const std::string& className) { services_.erase(className); }
    bool has(const std::string& className) const { return services_.contains(className); }

    /// The service registered under `className` as a T, or null.
    template <class T> std::shared_ptr<T> find(const std::string& className) const {
        auto it = services_.find(className);
        if (it == services_.end())
            return nullptr;
        const auto* service = std::any_cast<std::shared_ptr<T>>(&it->second);
        return service ? *service : nullptr;
    }

    // The services every run has, by their usual names.
    std::shared_ptr<AdNetwork> ads() const { return find<AdNetwork>(ADS); }
    std::shared_ptr<AnalyticsService> analytics() const { return find<AnalyticsService>(ANALYTICS); }
    std::shared_ptr<RatingService> rating() const { return find<RatingService>(RATING); }
    std::shared_ptr<ShareSheet> share() const { return find<ShareSheet>(SHARE); }
    std::shared_ptr<InstalledApps> installedApps() const { return find<InstalledApps>(INSTALLED_APPS); }
    std::shared_ptr<BillingService> billing() const { return find<BillingService>(BILLING); }
    std::shared_ptr<ScreenAwake> screenAwake() const { return find<ScreenAwake>(SCREEN_AWAKE); }
    std::shared_ptr<AudioMode> audioMode() const { return find<AudioMode>(AUDIO_MODE); }
    std::shared_ptr<AppExit> appExit() const { return find<AppExit>(APP_EXIT); }

private:
    /// Everything both kinds share.
    static void addCommon(ServiceRegistry& registry, const Setup& setup);

    std::map<std::string, std::any> services_;
};

} // namespace rt
