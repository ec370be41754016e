/*
 * Checks how a runtime is set up and taken down, and then a few of its services. The first tests
 * build TestRuntime objects to see which runtime is current, whether the options arrive in the
 * clock, device and random source, and what a timer does once its runtime is gone. The random,
 * device and log tests need no runtime and use those types directly.
 */
#include "runtime/Runtime.h"

#include "runtime/Device.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Scheduler.h"
#include "runtime/Timer.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(RuntimeTest, InstallsItselfAndPutsBackThePrevious) {
    EXPECT_EQ(rt::Runtime::tryCurrent(), nullptr);
    {
        rt::testing::TestRuntime outer;
        EXPECT_EQ(&rt::Runtime::current(), &outer.runtime());
        {
            // Destroyed before outer, in reverse order of construction, so each runtime can hand
            // back the one it replaced.
            rt::testing::TestRuntime inner;
            EXPECT_EQ(&rt::Runtime::current(), &inner.runtime());
        }
        EXPECT_EQ(&rt::Runtime::current(), &outer.runtime());
    }
    EXPECT_EQ(rt::Runtime::tryCurrent(), nullptr);
}

TEST(RuntimeTest, OptionsReachTheServices) {
    rt::testing::TestRuntime test([](rt::RuntimeOptions& options) {
        options.seed = 7;
        options.language = "ko";
        options.platform = "android";
        options.screenWidth = 1080;
        options.screenHeight = 1920;
    });
    auto& runtime = test.runtime();
    EXPECT_EQ(runtime.clock().deviceTime(), rt::testing::TestRuntime::kDeviceTime);
    EXPECT_EQ(runtime.clock().runTime(), 0ms);
    EXPECT_EQ(runtime.device().language(), "ko");
    EXPECT_EQ(runtime.device().manufacturer(), "Android Linux");
    EXPECT_EQ(runtime.device().screenWidth(), 1080);
    EXPECT_EQ(runtime.dataFolder(), test.dataFolder());
    // A separate generator with the same seed supplies the expected first draw. The match also
    // shows that start-up drew nothing from the runtime's own generator.
    rt::Random same(7);
    EXPECT_EQ(runtime.random().next(), same.next());
}

// Timers and tweens that outlive the runtime must not reach into it.
TEST(RuntimeTest, TimerOutlivingTheRuntimeIsHarmless) {
    std::shared_ptr<rt::Timer> timer;
    {
        rt::testing::TestRuntime test;
        timer = std::make_shared<rt::Timer>(10ms);
        timer->start();
    }
    timer->stop();
    // No runtime is current here, so starting has nothing to schedule on and leaves the timer not
    // running.
    timer->start();
    EXPECT_FALSE(timer->running());
}

TEST(RandomTest, SeededSequencesRepeatAndStayBelowOne) {
    rt::Random a(99);
    rt::Random b(99);
    std::set<std::uint64_t> faces;
    for (int i = 0; i < 10000; ++i) {
        const double x = a.next();
        ASSERT_EQ(x, b.next());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        faces.insert(a.below(6));
        // Draws from b as well, to keep both generators in step for the next comparison.
        b.below(6);
    }
    // After 10,000 draws a missing face is practically impossible, so this checks both that
    // below(6) stays under 6 and that it reaches each value.
    EXPECT_EQ(faces, (std::set<std::uint64_t>{0, 1, 2, 3, 4, 5}));
    // An empty range gives 0.
    EXPECT_EQ(a.below(0), 0u);
    a.seed(99);
    rt::Random c(99);
    EXPECT_EQ(a.next(), c.next());
}

TEST(DeviceTest, LanguageCodesFromLocaleNames) {
    // Chinese keeps its variant, from either region or script: zh_TW and zh-Hant both give zh-TW,
    // and a bare zh counts as zh-CN. Other languages lose region, encoding and modifier, so
    // el_GR@euro becomes el.
    const std::pair<const char*, const char*> cases[] = {
        {"ko_KR.UTF-8", "ko"}, {"en_US", "en"}, {"zh_TW.UTF-8", "zh-TW"}, {"zh-Hant", "zh-TW"},
        {"zh_CN", "zh-CN"},    {"zh", "zh-CN"}, {"pt-BR", "pt"},          {"C", ""},
        {"POSIX", ""},         {"", ""},        {"el_GR@euro", "el"},     {"zh-Hant-HK", "zh-TW"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(rt::Device::languageCodeFrom(locale), code) << locale;
}

TEST(DeviceTest, ManufacturerFollowsThePlatformUnlessGiven) {
    rt::Device device("en");
    EXPECT_EQ(device.platform(), "desktop");
    // rfind from position 0 can match only at the start, which makes this a prefix test and leaves
    // the rest of the name open.
    EXPECT_EQ(device.manufacturer().rfind("Desktop ", 0), 0u);
    device.setPlatform("ios");
    EXPECT_EQ(device.manufacturer(), "Apple iOS");
    // A manufacturer set by hand wins over the platform, even when the platform changes later.
    device.setManufacturer("Android Custom");
    device.setPlatform("desktop");
    EXPECT_EQ(device.manufacturer(), "Android Custom");
    EXPECT_FALSE(rt::Device::platformLanguage().empty());
}

TEST(LogTest, LevelsAndSink) {
    std::vector<std::pair<rt::LogLevel, std::string>> seen;
    {
        rt::Log::ScopedSink sink(
            [&](rt::LogLevel level, std::string_view line) { seen.emplace_back(level, line); });
        rt::Log::debug("hidden");
        rt::Log::warning("shown");
        rt::Log::setLevel(rt::LogLevel::Debug);
        rt::Log::debug("now shown");
        // setLevel is a static call on Log, so the test puts the level back by hand.
        rt::Log::setLevel(rt::LogLevel::Info);
    }
    rt::Log::info("to stderr, not the sink");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(rt::LogLevel::Warning, std::string("shown")));
    EXPECT_EQ(seen[1], std::make_pair(rt::LogLevel::Debug, std::string("now shown")));
}

} // namespace
