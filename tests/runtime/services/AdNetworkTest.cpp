/*
 * Checks how ad networks report loading, showing, rewards and banners. The recording network is
 * driven by hand through its complete, fail and watch calls, while the desktop one runs on timers
 * that the tests pass with advance(). In both cases watch() of the fixture logs events as text, so
 * a test can compare their exact order. Outcomes arrive on a later scheduler turn, so a test has
 * to advance the clock before it looks for them.
 */
#include "runtime/services/DesktopAdNetwork.h"
#include "runtime/services/RecordingAdNetwork.h"
#include "tests/runtime/RuntimeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::AdEvent;
using rt::AdFormat;

class AdNetworkTest : public rt::testing::RuntimeFixture {
protected:
    // A template, so that it serves both network classes. It must run before initialise() if the
    // log is to include the set-up event.
    template <class N> void watch(N& network) {
        for (const char* type : {AdEvent::INITIALISED, AdEvent::LOADED, AdEvent::LOAD_FAILED, AdEvent::SHOWN,
                                 AdEvent::SHOW_FAILED, AdEvent::REWARDED, AdEvent::DISMISSED}) {
            network.addEventListener(type, [this](rt::Event& e) {
                // The cast holds because the listener is registered for AdEvent types only.
                auto& ad = static_cast<AdEvent&>(e);
                events.push_back(ad.type() + " " + rt::adFormatName(ad.format()));
            });
        }
    }
    /// One scheduler pass: what the network reports "later" arrives here.
    void nextTurn() { advance(1ms); }

    // One entry per event in order of arrival, such as "adLoaded rewardedVideo".
    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, RewardedVideoLifeCycleWithOutcomesOnLaterTurns) {
    auto ads = std::make_shared<rt::RecordingAdNetwork>(runtime().schedulerPtr());
    watch(*ads);
    ads->load(AdFormat::RewardedVideo, "unit");
    EXPECT_TRUE(ads->calls().empty()) << "calls before set-up are ignored";

    ads->initialise("admob");
    ads->completeInitialisation();
    // The result is only queued so far; the state changes on the next turn together with the
    // event.
    EXPECT_FALSE(ads->isInitialised());
    nextTurn();
    ASSERT_TRUE(ads->isInitialised());

    ads->load(AdFormat::RewardedVideo, "unit");
    ads->completeLoad(AdFormat::RewardedVideo);
    nextTurn();
    EXPECT_TRUE(ads->isLoaded(AdFormat::RewardedVideo));

    ads->show(AdFormat::RewardedVideo);
    // The loaded state is used up inside show(), without waiting for a turn.
    EXPECT_FALSE(ads->isLoaded(AdFormat::RewardedVideo)) << "a shown ad must be loaded again";
    // Plays a viewer who watches to the end, which yields the reward and then the dismissal.
    ads->watch(AdFormat::RewardedVideo);
    nextTurn();
    EXPECT_EQ(events, (std::vector<std::string>{"adsInitialised banner", "adLoaded rewardedVideo",
                                                "adShown rewardedVideo", "adRewarded rewardedVideo",
                                                "adDismissed rewardedVideo"}));
    // The load made before set-up is missing here, as calls() lists accepted requests only.
    EXPECT_EQ(ads->calls(), (std::vector<std::string>{"initialise admob", "load rewardedVideo unit",
                                                      "show rewardedVideo"}));
}

TEST_F(AdNetworkTest, ShowingWithoutALoadedAdFailsLaterAndStrayReportsAreIgnored) {
    auto ads = std::make_shared<rt::RecordingAdNetwork>(runtime().schedulerPtr());
    watch(*ads);
    ads->initialise("admob");
    ads->completeInitialisation();
    nextTurn();
    // Drops the set-up event so that the comparison below sees only what show() caused.
    events.clear();

    ads->show(AdFormat::Interstitial);
    EXPECT_TRUE(events.empty()) << "never inside the call";
    ads->completeLoad(AdFormat::Interstitial); // nothing was loading
    ads->watch(AdFormat::Interstitial);        // nothing is showing
    nextTurn();
    // A single entry also proves that the two stray reports produced no event.
    EXPECT_EQ(events, std::vector<std::string>{"adShowFailed interstitial"});

    ads->load(AdFormat::Interstitial, "full");
    ads->failLoad(AdFormat::Interstitial);
    nextTurn();
    EXPECT_EQ(events.back(), "adLoadFailed interstitial");
    EXPECT_FALSE(ads->isLoaded(AdFormat::Interstitial));
}

TEST_F(AdNetworkTest, NoBannerViewMeansNoBanner) {
    auto ads = std::make_shared<rt::RecordingAdNetwork>(runtime().schedulerPtr());
    // With no view to be had, createBanner() returns false, and loading and showing afterwards
    // must not make a banner visible.
    ads->setBannerAvailable(false);
    ads->initialise("admob");
    ads->completeInitialisation();
    nextTurn();
    EXPECT_FALSE(ads->createBanner("b"));
    ads->load(AdFormat::Banner, "b");
    ads->show(AdFormat::Banner);
    EXPECT_FALSE(ads->isBannerVisible());
}

TEST_F(AdNetworkTest, DesktopCardRunsItsTimeThenRewards) {
    auto ads = std::make_shared<rt::DesktopAdNetwork>(runtime().schedulerPtr());
    watch(*ads);
    int overlayChanges = 0;
    ads->setOverlayListener([&] { ++overlayChanges; });
    ads->initialise("admob");
    // Long enough for the desktop network's set-up delay, as 1100 ms below is for its load delay.
    advance(300ms);
    ASSERT_TRUE(ads->isInitialised());
    ads->load(AdFormat::RewardedVideo, "video");
    advance(1100ms);
    ASSERT_TRUE(ads->isLoaded(AdFormat::RewardedVideo));

    ads->show(AdFormat::RewardedVideo);
    EXPECT_EQ(ads->overlay().card, AdFormat::RewardedVideo);
    // The two steps bracket the card's running time: still showing after 2900 ms, gone after 3100
    // ms.
    advance(2900ms);
    EXPECT_TRUE(ads->isShowing(AdFormat::RewardedVideo));
    advance(200ms);
    EXPECT_FALSE(ads->overlay().card);
    // One change when the card appears and one when it goes.
    EXPECT_EQ(overlayChanges, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"adsInitialised banner", "adLoaded rewardedVideo",
                                                "adShown rewardedVideo", "adRewarded rewardedVideo",
                                                "adDismissed rewardedVideo"}));
}

TEST_F(AdNetworkTest, DesktopCloseControlEndsAVideoWithoutReward) {
    auto ads = std::make_shared<rt::DesktopAdNetwork>(runtime().schedulerPtr());
    watch(*ads);
    ads->initialise("admob");
    advance(300ms);
    ads->load(AdFormat::RewardedVideo, "video");
    ads->createBanner("banner");
    ads->load(AdFormat::Banner, "banner");
    // Shown before its load has finished; the banner has to be visible once the load delay is
    // over.
    ads->show(AdFormat::Banner);
    advance(1100ms);
    EXPECT_TRUE(ads->overlay().banner);

    ads->show(AdFormat::RewardedVideo);
    advance(1000ms);
    ads->closeCard();
    // Well past the time the card would have run, so a timer that survived closeCard() would show
    // up as a late reward.
    advance(5000ms);
    EXPECT_EQ(events.back(), "adDismissed rewardedVideo");
    EXPECT_EQ(std::count(events.begin(), events.end(), "adRewarded rewardedVideo"), 0);

    // The banner is separate from the card: it outlives the closed video and goes only when
    // hidden.
    ads->hideBanner();
    EXPECT_FALSE(ads->overlay().banner);
}

} // namespace
