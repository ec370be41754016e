/*
 * Checks how the service registry finds services by class name and how the small desktop services
 * behave. The fixture's runtime supplies a registry filled with test doubles; a last test builds
 * its own runtime with desktop services switched on instead. Services that answer later do so on
 * virtual time, so those tests call, check that nothing has come yet, advance the clock and check
 * again.
 */
#include "runtime/services/ServiceRegistry.h"

#include "runtime/Runtime.h"
#include "runtime/services/AdNetwork.h"
#include "runtime/services/AnalyticsService.h"
#include "runtime/services/AppExit.h"
#include "runtime/services/BillingService.h"
#include "runtime/services/DesktopAnalytics.h"
#include "runtime/services/DesktopAppExit.h"
#include "runtime/services/DesktopInstalledApps.h"
#include "runtime/services/GameServices.h"
#include "runtime/services/InstalledApps.h"
#include "runtime/services/RecordingAdNetwork.h"
#include "runtime/services/ScreenAwake.h"
#include "tests/runtime/RuntimeFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::ServiceRegistry;

class ServiceRegistryTest : public rt::testing::RuntimeFixture {};

TEST_F(ServiceRegistryTest, LookupByClassNameGivesNullForAbsentServicesAndWrongTypes) {
    auto& services = runtime().services();
    EXPECT_EQ(services.find<rt::AdNetwork>(ServiceRegistry::SECOND_VIDEO_NETWORK), nullptr);
    EXPECT_EQ(services.find<rt::AdNetwork>("no.such.Class"), nullptr);
    // The name is registered, but its object is no analytics service. The lookup checks the type
    // as well as the name and gives null, as it does for an unknown name.
    EXPECT_EQ(services.find<rt::AnalyticsService>(ServiceRegistry::ADS), nullptr)
        << "registered as another type";
    EXPECT_NE(std::dynamic_pointer_cast<rt::RecordingAdNetwork>(services.ads()), nullptr);
    for (const char* name :
         {ServiceRegistry::ANALYTICS, ServiceRegistry::RATING, ServiceRegistry::SHARE,
          ServiceRegistry::INSTALLED_APPS, ServiceRegistry::BILLING, ServiceRegistry::SCREEN_AWAKE,
          ServiceRegistry::AUDIO_MODE, ServiceRegistry::APP_EXIT})
        EXPECT_TRUE(services.has(name)) << name;
    // Both platform names must lead to the same result. The comparison is between pointers, so two
    // separate but equal services would fail it.
    EXPECT_EQ(services.find<rt::GameServices>(ServiceRegistry::GAME_SERVICES_IOS),
              services.find<rt::GameServices>(ServiceRegistry::GAME_SERVICES_ANDROID));

    services.remove(ServiceRegistry::RATING);
    EXPECT_EQ(services.rating(), nullptr);
}

TEST_F(ServiceRegistryTest, DesktopAnalyticsWritesOneJsonLinePerEvent) {
    const auto log = dataFolder() / "logs" / "analytics.log";
    rt::DesktopAnalytics analytics(log);
    EXPECT_EQ(analytics.start().state, rt::AnalyticsStart::Ready);
    analytics.logEvent({"share-complete", {{"scene", "game"}}});
    // A quote and a line break in the name have to be escaped. Written raw, the break would split
    // this event over two lines and the parse below would throw.
    analytics.logEvent({"coupon-\"X\"\nY", {}});

    std::ifstream in(log);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u) << "outside text cannot break a line";
    EXPECT_EQ(lines[0]["params"]["scene"], "game");
    EXPECT_EQ(lines[1]["name"], "coupon-\"X\"\nY");
}

TEST_F(ServiceRegistryTest, InstalledAppsAnswerLaterWithNoneByDefault) {
    // An optional keeps "no answer yet" apart from "answered with an empty list", which the checks
    // on either side of the advance depend on.
    std::optional<std::vector<std::string>> answer;
    runtime().services().installedApps()->query([&](const std::vector<std::string>& apps) { answer = apps; });
    EXPECT_FALSE(answer);
    advance(1ms);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->empty());
}

TEST_F(ServiceRegistryTest, SmallDeviceServicesKeepWhatTheyWereAsked) {
    auto awake = runtime().services().screenAwake();
    awake->setKeepAwake(true);
    EXPECT_TRUE(awake->keepAwake());

    auto exit = std::dynamic_pointer_cast<rt::DesktopAppExit>(runtime().services().appExit());
    ASSERT_TRUE(exit);
    int handled = 0;
    // With a handler set, the exit request ends up here and the test process lives on to check the
    // count.
    exit->setHandler([&] { ++handled; });
    exit->exit();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(exit->requests(), 1);
}

TEST(ServiceRegistryDesktop, DesktopRegistryHasEveryServiceButTheSecondVideoNetwork) {
    rt::testing::TestRuntime test([](rt::RuntimeOptions& o) { o.desktopServices = true; });
    auto& services = test.runtime().services();
    EXPECT_TRUE(services.ads() && services.analytics() && services.share() && services.billing());
    EXPECT_EQ(services.ads()->implementation(), "desktop");
    EXPECT_FALSE(services.has(ServiceRegistry::SECOND_VIDEO_NETWORK));
}

} // namespace
