/*
 * Drives the on-screen cards and banner strip that stand in for real ads and purchases. The ad
 * network and the billing service share the runtime's scheduler, and the overlay attached to the
 * stage shows what they are doing. Tests start an ad or a purchase, press a card button through
 * the stage's pointer input, advance virtual time and read the outcome from one event log.
 */
#include "runtime/services/StandInOverlay.h"

#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/services/DesktopAdNetwork.h"
#include "runtime/services/DesktopBilling.h"
#include "runtime/services/StandInCard.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::AdFormat;

class StandInOverlayTest : public rt::testing::RuntimeFixture {
protected:
    void SetUp() override {
        ads->addEventListener(rt::AdEvent::REWARDED, [this](rt::Event&) { events.push_back("rewarded"); });
        ads->addEventListener(rt::AdEvent::DISMISSED, [this](rt::Event&) { events.push_back("dismissed"); });
        billing->connect({"gem100"}, {nullptr, [this](const rt::BillingTransaction& t) {
                                          // Every state other than Purchased is logged as "not
                                          // bought", so the log tells success from the rest but
                                          // not a cancel from a failure.
                                          events.push_back(t.state == rt::TransactionState::Purchased
                                                               ? "bought"
                                                               : "not bought");
                                      }});
        overlay = rt::StandInOverlay::attach(stage, ads, billing);
        ads->initialise("admob");
        // Lets the network finish initialising in virtual time before a test loads anything.
        advance(300ms);
    }

    /// Presses and releases on the middle of a card button, as a player would.
    void click(const std::string& label) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // to its own checks.
        ASSERT_TRUE(overlay->card());
        auto button = overlay->card()->button(label);
        ASSERT_TRUE(button);
        // Bounds are taken in the stage's coordinates because pointerDown() expects those,
        // wherever the card has placed the button.
        const auto bounds = button->getBounds(stage.get());
        const double x = bounds.x + bounds.width / 2;
        const double y = bounds.y + bounds.height / 2;
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }

    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(640, 960);
    // These initialisers call runtime(), which works because the base fixture is constructed
    // before the members of this class.
    std::shared_ptr<rt::DesktopAdNetwork> ads =
        std::make_shared<rt::DesktopAdNetwork>(runtime().schedulerPtr());
    std::shared_ptr<rt::DesktopBilling> billing = std::make_shared<rt::DesktopBilling>(
        std::vector<rt::BillingProduct>{{"gem100", "100 gems", "$0.99", "USD", 0.99}},
        runtime().schedulerPtr(), nullptr);
    std::shared_ptr<rt::StandInOverlay> overlay;
    std::vector<std::string> events;
};

TEST_F(StandInOverlayTest, TheAdCardsCloseControlEndsTheVideoWithoutReward) {
    ads->load(AdFormat::RewardedVideo, "video");
    // The ad has to finish loading before show(); 1100 ms of virtual time covers that.
    advance(1100ms);
    ads->show(AdFormat::RewardedVideo);
    ASSERT_TRUE(overlay->card());
    // Children are drawn in index order, so the last index is the topmost one.
    EXPECT_EQ(stage->getChildIndex(overlay->card().get()), stage->numChildren() - 1)
        << "on top of everything";
    click("Close");
    advance(1ms);
    EXPECT_FALSE(overlay->card());
    // The exact list also proves that closing early sent no "rewarded".
    EXPECT_EQ(events, std::vector<std::string>{"dismissed"});
}

TEST_F(StandInOverlayTest, ThePurchaseCardBuysOrCancels) {
    billing->purchase("gem100");
    // No time passes between purchase() and this click, so the card has to be up as soon as
    // purchase() returns.
    click("Cancel");
    advance(1ms);
    billing->purchase("gem100");
    click("Buy");
    advance(1ms);
    EXPECT_FALSE(overlay->card());
    EXPECT_EQ(events, (std::vector<std::string>{"not bought", "bought"}));
}

TEST_F(StandInOverlayTest, TheBannerStripFollowsTheBanner) {
    ads->createBanner("banner");
    ads->load(AdFormat::Banner, "banner");
    // Unlike the video, the banner is shown while it is still loading; the strip appears once the
    // load completes during the advance.
    ads->show(AdFormat::Banner);
    advance(1100ms);
    EXPECT_TRUE(overlay->bannerShown());
    ads->hideBanner();
    EXPECT_FALSE(overlay->bannerShown());
    // Drops the test's pointer to the overlay, after which the stage must hold no child that the
    // overlay added.
    overlay.reset();
    EXPECT_EQ(stage->numChildren(), 0) << "a dropped overlay leaves nothing on the stage";
}

TEST_F(StandInOverlayTest, TheBannerOutlineLeavesTheGameUnderItVisibleAndTappable) {
    auto button = std::make_shared<rt::Sprite>();
    button->graphics().beginFill(0xFF0000);
    // Covers y from 900 to 960, the bottom of the 960-pixel stage, so the tap at y = 940 lands on
    // both this button and the banner's area.
    button->graphics().drawRect(0, 900, 640, 60);
    button->graphics().endFill();
    int presses = 0;
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::Event&) { ++presses; });
    // Index 0 puts the game's button beneath whatever the overlay adds.
    stage->addChildAt(button, 0);
    ads->createBanner("banner");
    ads->load(AdFormat::Banner, "banner");
    ads->show(AdFormat::Banner);
    advance(1100ms);
    ASSERT_TRUE(overlay->bannerShown());
    auto strip = stage->getChildAt(stage->numChildren() - 1);
    auto* sprite = dynamic_cast<rt::Sprite*>(strip.get());
    ASSERT_TRUE(sprite);
    // A fill would hide the game and catch presses inside the strip. Without one, the tap below
    // passes through to the button.
    for (const auto& command : sprite->graphics().commands())
        EXPECT_FALSE(std::holds_alternative<rt::Graphics::BeginFill>(command)) << "no opaque strip";
    stage->pointerDown(320, 940);
    stage->pointerUp(320, 940);
    EXPECT_EQ(presses, 1);
    ads->hideBanner();
    EXPECT_FALSE(overlay->bannerShown());
}

} // namespace
