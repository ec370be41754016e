/*
 * Builds the two ready-made sets of services. Both start from the same common group, then add ads,
 * analytics, sharing and billing in either their desktop or their recording form. The setup is
 * only read: services get copies of its weak scheduler and catalogue, but the billing store goes
 * in as a plain pointer. Callers later fetch a service by name and interface type, so both must
 * match what is registered here.
 */
#include "runtime/services/ServiceRegistry.h"

#include "runtime/services/DesktopAdNetwork.h"
#include "runtime/services/DesktopAnalytics.h"
#include "runtime/services/DesktopAppExit.h"
#include "runtime/services/DesktopAudioMode.h"
#include "runtime/services/DesktopBilling.h"
#include "runtime/services/DesktopGameServices.h"
#include "runtime/services/DesktopInstalledApps.h"
#include "runtime/services/DesktopRatingService.h"
#include "runtime/services/DesktopShareSheet.h"
#include "runtime/services/RecordingAdNetwork.h"
#include "runtime/services/RecordingAnalytics.h"
#include "runtime/services/RecordingBilling.h"
#include "runtime/services/RecordingShareSheet.h"
#include "runtime/services/SdlScreenAwake.h"

namespace rt {

void ServiceRegistry::addCommon(ServiceRegistry& registry, const Setup& setup) {
    // One stand-in serves either platform's lookup, so the game finds it on whichever branch
    // the device takes.
    std::shared_ptr<GameServices> games = std::make_shared<DesktopGameServices>();
    // Both names hold the same object, so a sign-in made through one is seen through the other.
    // The variable is declared with the interface type, which lets add deduce the right T.
    registry.add(GAME_SERVICES_IOS, games);
    registry.add(GAME_SERVICES_ANDROID, games);
    // The explicit interface type matters: without it T would be deduced as the concrete class,
    // the stored std::any would hold that pointer type, and find<RatingService> would return null.
    registry.add<RatingService>(RATING, std::make_shared<DesktopRatingService>());
    registry.add<InstalledApps>(INSTALLED_APPS, std::make_shared<DesktopInstalledApps>(setup.scheduler));
    registry.add<ScreenAwake>(SCREEN_AWAKE, std::make_shared<SdlScreenAwake>());
    registry.add<AudioMode>(AUDIO_MODE, std::make_shared<DesktopAudioMode>());
    registry.add<AppExit>(APP_EXIT, std::make_shared<DesktopAppExit>());
}

std::unique_ptr<ServiceRegistry> ServiceRegistry::desktop(const Setup& setup) {
    auto registry = std::make_unique<ServiceRegistry>();
    addCommon(*registry, setup);
    registry->add<AdNetwork>(ADS, std::make_shared<DesktopAdNetwork>(setup.scheduler));
    registry->add<AnalyticsService>(ANALYTICS,
                                    std::make_shared<DesktopAnalytics>(setup.folder / "analytics.log"));
    registry->add<ShareSheet>(SHARE,
                              std::make_shared<DesktopShareSheet>(setup.folder / "shared", setup.scheduler));
    // No card time is passed, so the default of 3000 ms applies before an untouched card buys.
    registry->add<BillingService>(
        BILLING, std::make_shared<DesktopBilling>(setup.catalogue, setup.scheduler, setup.billingStore));
    return registry;
}

// The setup's folder is not used here, as the recording analytics and share sheet keep everything
// in memory.
std::unique_ptr<ServiceRegistry> ServiceRegistry::recording(const Setup& setup) {
    auto registry = std::make_unique<ServiceRegistry>();
    addCommon(*registry, setup);
    registry->add<AdNetwork>(ADS, std::make_shared<RecordingAdNetwork>(setup.scheduler));
    registry->add<AnalyticsService>(ANALYTICS, std::make_shared<RecordingAnalytics>());
    registry->add<ShareSheet>(SHARE, std::make_shared<RecordingShareSheet>());
    registry->add<BillingService>(
        BILLING, std::make_shared<RecordingBilling>(setup.catalogue, setup.scheduler, setup.billingStore));
    return registry;
}

} // namespace rt
