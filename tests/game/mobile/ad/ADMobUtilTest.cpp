/*
 * Checks the ad wrapper against a recording network that keeps its calls as lines of text, such as
 * "show interstitial". The tests play the network's part: they finish the set-up, complete or fail
 * loads, close or watch ads, and call settle() before they read the outcome. That outcome is the
 * list of calls, the banner's visibility, the callbacks that ran and the events of the video
 * dispatcher. The last test needs no network and checks the gap between interstitials on the
 * device clock.
 */
#include "game/mobile/ad/ADMobUtil.h"

#include "game/mobile/ad/ADTimer.h"
#include "game/mobile/ad/RewardedVideoType.h"
#include "runtime/services/AdFormat.h"
#include "tests/game/ServiceFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using rt::AdFormat;

class ADMobUtilTest : public ServiceFixture {
protected:
    // Fetched anew on each call, as network() is, so no test carries a reference across restart().
    ADMobUtil& wrapper() { return *ADMobUtil::getInstance(); }
    rt::RecordingAdNetwork& network() { return *ads(); }

    /// Starts the wrapper and lets the network report its set-up.
    void setUpAds() {
        // init() goes first, so that the network's report is the answer to it.
        wrapper().init();
        network().completeInitialisation();
        settle();
    }
    void loaded(AdFormat format) {
        network().completeLoad(format);
        settle();
    }
    // Matches whole lines: a load is counted only with its unit id behind it, while a show is
    // recorded without one.
    std::size_t count(const std::string& call) {
        const auto& calls = network().calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    /// Keeps what the video dispatcher sends, in order, in videoEvents_.
    void listenVideos() {
        // CHANGE comes when a video has loaded and again when one has ended or failed to show;
        // COMPLETE comes when the reward is earned. One list for both lets a test check their
        // order.
        for (const char* type : {rt::Event::CHANGE, rt::Event::COMPLETE})
            ADMobUtil::dispatcher()->addEventListener(
                type, [this](rt::Event& e) { videoEvents_.push_back(e.type()); });
    }

    std::vector<std::string> videoEvents_;
};

TEST_F(ADMobUtilTest, WithoutTheExtensionOrItsAdMobPlatformAdsStayOffForTheRun) {
    struct Case {
        bool supported;
        std::set<std::string> networks;
    };
    // Either lack is enough by itself: the first case has the right platform without support, the
    // second has support without the platform.
    for (const Case& c : {Case{false, {"admob"}}, Case{true, {"other"}}}) {
        restart();
        network().setSupported(c.supported);
        network().setNetworks(c.networks);
        wrapper().init();
        // The network reports a set-up nobody asked for, which must not switch the wrapper on.
        network().completeInitialisation();
        settle();
        EXPECT_TRUE(network().calls().empty());
        EXPECT_FALSE(wrapper().isEnable());
        wrapper().showBanner();
        wrapper().showPendingRewardedVideo(RewardedVideoType::ADX2);
        EXPECT_TRUE(network().calls().empty());
    }
}

TEST_F(ADMobUtilTest, SetUpLoadsTheBannerTheInterstitialAndTheVideoWithThePlatformsUnits) {
    struct Case {
        const char* implementation;
        const char* suffix;
    };
    // The implementation name picks the settings key: "iOS" reads AD_BANNER_IOS, "Android" reads
    // AD_BANNER_ANDROID.
    for (const Case& c : {Case{"Android", "ANDROID"}, Case{"iOS", "IOS"}}) {
        restart();
        network().setImplementation(c.implementation);
        const auto& settings = runtime().settings();
        const std::string banner = settings.getString(std::string("AD_BANNER_") + c.suffix);
        const std::string full = settings.getString(std::string("AD_INTERSTITIAL_") + c.suffix);
        const std::string video = settings.getString(std::string("AD_REWARDED_") + c.suffix);
        // With an empty id the comparison below would hold without proving which unit was used.
        ASSERT_FALSE(banner.empty());
        setUpAds();
        EXPECT_TRUE(wrapper().isEnable());
        // The whole list is compared, so the order counts and any extra call fails the test.
        EXPECT_EQ(network().calls(),
                  (std::vector<std::string>{"initialise admob", "banner " + banner, "load banner " + banner,
                                            "load interstitial " + full, "load rewardedVideo " + video}));
    }
}

TEST_F(ADMobUtilTest, TheBannerFollowsTheWishMadeAfterSetUp) {
    wrapper().hideBanner();
    setUpAds();
    loaded(AdFormat::Banner);
    EXPECT_TRUE(network().isBannerVisible()) << "a hide before set-up has no effect";

    restart();
    setUpAds();
    // This wish falls between set-up and load. It has to be remembered, because the banner would
    // otherwise appear by itself on loading, as it does in the first half.
    wrapper().hideBanner();
    loaded(AdFormat::Banner);
    EXPECT_FALSE(network().isBannerVisible());
    wrapper().showBanner();
    EXPECT_TRUE(network().isBannerVisible());
}

TEST_F(ADMobUtilTest, OnlyTheLastPendingCallbackRunsOnceWhenTheInterstitialHasGone) {
    setUpAds();
    loaded(AdFormat::Interstitial);
    std::vector<int> ran;
    // Both requests are made before settle(), so the second callback replaces the first while one
    // show serves them both.
    wrapper().showPendingInterstitial([&] { ran.push_back(1); });
    wrapper().showPendingInterstitial([&] { ran.push_back(2); });
    settle();
    EXPECT_EQ(count("show interstitial"), 1u);
    network().close(AdFormat::Interstitial);
    settle();
    EXPECT_EQ(ran, std::vector<int>{2});
    // One load from set-up and one after the close.
    EXPECT_EQ(count("load interstitial " + wrapper().fullId()), 2u) << "the next one loads";
    // A further close without a new request must find no callback left.
    network().close(AdFormat::Interstitial);
    settle();
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST_F(ADMobUtilTest, AnInterstitialThatFailsToShowEndsLikeADismissal) {
    setUpAds();
    loaded(AdFormat::Interstitial);
    int ran = 0;
    wrapper().showPendingInterstitial([&] { ++ran; });
    settle();
    // A caller waits for its callback to go on, so a failed show has to run it just as a close
    // does.
    network().failShow(AdFormat::Interstitial);
    settle();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(count("load interstitial " + wrapper().fullId()), 2u);
}

TEST_F(ADMobUtilTest, APendingInterstitialWaitsForItsLoadAndShowsOnceHoweverOftenItWasAskedFor) {
    setUpAds();
    int ran = 0;
    wrapper().showPendingInterstitial([&] { ++ran; });
    wrapper().showPendingInterstitial([&] { ++ran; });
    settle();
    EXPECT_EQ(count("show interstitial"), 0u);
    // The load itself sets off the show; the requests are not repeated.
    loaded(AdFormat::Interstitial);
    EXPECT_EQ(count("show interstitial"), 1u);
    network().close(AdFormat::Interstitial);
    settle();
    // The next interstitial is ready, but the earlier requests were used up by the first show and
    // must not bring it up.
    loaded(AdFormat::Interstitial);
    EXPECT_EQ(count("show interstitial"), 1u) << "no second interstitial right after the first";
    EXPECT_EQ(ran, 1);
}

TEST_F(ADMobUtilTest, ARewardedVideoReportsItsRewardThenItsEndAndKeepsItsTag) {
    listenVideos();
    setUpAds();
    // Asked for before a video has loaded, the request is refused and leaves no tag in type(). The
    // test has to ask again after the load.
    wrapper().showPendingRewardedVideo(RewardedVideoType::ADX2);
    settle();
    EXPECT_EQ(count("show rewardedVideo"), 0u) << "nothing loaded: nothing shows";
    EXPECT_EQ(wrapper().type(), "");

    loaded(AdFormat::RewardedVideo);
    EXPECT_EQ(videoEvents_, std::vector<std::string>{rt::Event::CHANGE});
    EXPECT_TRUE(wrapper().isRewardedVideoReady());
    wrapper().showPendingRewardedVideo(RewardedVideoType::ADX2);
    settle();
    network().watch(AdFormat::RewardedVideo);
    settle();
    // The first CHANGE is the load, COMPLETE the reward and the second CHANGE the end of the
    // video.
    EXPECT_EQ(videoEvents_,
              (std::vector<std::string>{rt::Event::CHANGE, rt::Event::COMPLETE, rt::Event::CHANGE}));
    // The tag outlives the video, so a listener can still tell which offer the reward belongs to.
    EXPECT_EQ(wrapper().type(), RewardedVideoType::ADX2);
    EXPECT_EQ(count("load rewardedVideo " + wrapper().videoId()), 2u);
}

TEST_F(ADMobUtilTest, AVideoThatCannotShowIsLoadedAgain) {
    listenVideos();
    setUpAds();
    loaded(AdFormat::RewardedVideo);
    wrapper().showPendingRewardedVideo(RewardedVideoType::ADX2_MORE);
    settle();
    network().failShow(AdFormat::RewardedVideo);
    settle();
    // One CHANGE for the load and one for the failed show. A COMPLETE here would pay for a video
    // nobody watched.
    EXPECT_EQ(videoEvents_, (std::vector<std::string>{rt::Event::CHANGE, rt::Event::CHANGE})) << "no reward";
    EXPECT_EQ(count("load rewardedVideo " + wrapper().videoId()), 2u);
}

TEST_F(ADMobUtilTest, AFailedLoadIsTriedAgainThirtySecondsLater) {
    setUpAds();
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::RewardedVideo}) {
        const std::string load = format == AdFormat::Interstitial
                                     ? "load interstitial " + wrapper().fullId()
                                     : "load rewardedVideo " + wrapper().videoId();
        network().failLoad(format);
        settle();
        // Looks 100 ms before the delay ends and 100 ms after it: the count is still 1 from
        // set-up, then 2.
        advance(ADMobUtil::RELOAD_DELAY - ms{100});
        EXPECT_EQ(count(load), 1u);
        advance(ms{200});
        EXPECT_EQ(count(load), 2u);
    }
}

TEST_F(ADMobUtilTest, InterstitialsAreSpacedMoreThanAMinuteApartOnTheDeviceClock) {
    EXPECT_TRUE(ADTimer::isReady()) << "nothing shown in this run";
    ADTimer::updateTime();
    const auto shown = deviceNow();
    struct Case {
        ms after;
        bool ready;
    };
    // The limit itself is still too early: 60,000 ms is refused and 60,001 ms accepted. Each time
    // is set from the moment of showing, so the cases do not add up.
    for (const Case& c : {Case{ms{59'999}, false}, Case{ms{60'000}, false}, Case{ms{60'001}, true}}) {
        clock().setDeviceTime(shown + c.after);
        EXPECT_EQ(ADTimer::isReady(), c.ready) << c.after.count();
    }
}

} // namespace
} // namespace game::testing
