/*
 * Takes the windows and buttons that give gems, lemons or doubled earnings from opening to
 * payment, and checks the balance, the save record and what is shown. A fake transport plays the
 * server, with a time and a table of coupons, and is set up before startGame() so that the game
 * finds a clock. Days and hours are passed by changing saved dates, shorter waits by advancing the
 * clock. Video ads move only when the test completes a load or watches one on the recording
 * network.
 */
#include "game/AD2xManager.h"
#include "game/ADGoldManager.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/popup/PopCoupon.h"
#include "game/popup/PopRetention.h"
#include "game/popup/PopReward.h"
#include "game/popup/Popup.h"
#include "game/ui/AD2xButton.h"
#include "game/ui/AD2xMoreButton.h"
#include "game/ui/AD2xTimer.h"
#include "game/ui/ADGoldButton.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/TimeSync.h"
#include "runtime/MovieClip.h"
#include "runtime/Settings.h"
#include "runtime/TextField.h"
#include "runtime/net/FakeTransport.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/RecordingAdNetwork.h"
#include "runtime/services/ServiceRegistry.h"
#include "tests/game/framework/PlayFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace game::testing {
namespace {

using namespace std::chrono_literals;

/// 5 December 2026, 12:00 UTC.
constexpr double SERVER = 1'796'472'000'000;

class GiftWindowsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        serve();
    }
    /// The maker's service for this run: the time, and the coupons.
    void serve() {
        runtime().settings().set("SERVER_BASE_URL", "https://quillfen.test");
        auto& transport = static_cast<rt::FakeTransport&>(runtime().http().transport());
        // The responder reads serverTime and coupons when a request arrives, so a change made in
        // mid-test counts from the next request.
        transport.setResponder([this](const rt::HttpRequest& request) -> std::optional<rt::HttpResponse> {
            if (request.url.ends_with(TimeSync::PATH))
                return rt::HttpResponse{
                    200, R"({"Result":{"Timestamp":)" + std::to_string(serverTime) + "}}", {}};
            if (request.url.ends_with("/doraz/server/coupon.php")) {
                const auto code = request.query.empty() ? std::string() : request.query.front().second;
                const auto it = coupons.find(code);
                // An unknown code is answered with "0" and status 200, which the game reads as an
                // invalid code, not as a failed request.
                return rt::HttpResponse{200, it == coupons.end() ? "0" : it->second, {}};
            }
            return rt::HttpResponse{404, "", "not found"};
        });
    }
    GoldManager& gold() { return *GoldManager::getInstance(); }
    // A missing field gives a marker text in place of a null access, so the comparison fails with
    // a readable message.
    std::string text(const std::string& path) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(at(path));
        return field ? field->text() : "<none>";
    }
    // -1 stands for a missing clip; real frames count from 1.
    int frameOf(const std::string& path) {
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(at(path));
        return clip ? clip->currentFrame() : -1;
    }

    std::int64_t serverTime = static_cast<std::int64_t>(SERVER);
    std::map<std::string, std::string> coupons{{"LEMON100", "100"}};
};

TEST_F(GiftWindowsTest, ACouponPaysOnceAndEachMessageKeepsItsFullTime) {
    startGame(4);
    auto window = PopCoupon::create();
    ASSERT_TRUE(window);
    auto field = std::dynamic_pointer_cast<rt::TextField>(at("Res_pop_coupon.tf_code"));
    ASSERT_TRUE(field);
    field->setText("lemon100");
    window->send();
    EXPECT_TRUE(window->isBusy());
    // The same code in capitals, sent while the first request is still open. Had it gone through
    // as well, the balance below could show a double payment.
    field->setText("LEMON100");
    window->send();
    EXPECT_EQ(field->text(), "LEMON100") << "one code at a time";
    frames(2);
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(gold().gem(), 100);

    // The same code a third time, now with no request open: the service still offers 100, but the
    // code is marked as used.
    window->send();
    frames(2);
    EXPECT_EQ(gold().gem(), 100);
    EXPECT_TRUE(at("Res_pop_coupon.msg")->visible());
    EXPECT_EQ(frameOf("Res_pop_coupon.msg"), PopCoupon::MSG_USED);
    advance(1500ms);
    field->setText("NOPE");
    window->send();
    frames(2);
    EXPECT_EQ(frameOf("Res_pop_coupon.msg"), PopCoupon::MSG_INVALID);
    // Now about 2,500 ms after the first message and 1,000 after the second. A timer left over
    // from the first would have hidden the second by now; 1,100 ms more takes the second past its
    // own time.
    advance(1000ms);
    EXPECT_TRUE(at("Res_pop_coupon.msg")->visible())
        << "the first message's time does not cut the second short";
    advance(1100ms);
    EXPECT_FALSE(at("Res_pop_coupon.msg")->visible());
}

TEST_F(GiftWindowsTest, TheDailyGiftPaysOnceADayAndShowsItsGemsOnlyWhenItPays) {
    startGame(4);
    // Leaves time for the server's answer, without which no gift is offered.
    advance(100ms);
    auto gift = PopRetention::pop();
    ASSERT_TRUE(gift) << "offered once the server clock has answered";
    EXPECT_EQ(text("Res_pop_retention.tf_day"), "1 Day");
    int closes = 0;
    const auto closing =
        PopRetention::dispatcher()->subscribe(PopRetention::EVENT_CLOSE, [&](rt::Event&) { ++closes; });

    // A second window of the same day (the gift was claimed meanwhile elsewhere) pays nothing.
    auto& record = data().memoryLoad();
    const int today = static_cast<int>(record.time_retention_date.value_or(0));
    EXPECT_NE(today, 5);
    tap("Res_pop_retention.btn_done");
    EXPECT_EQ(gold().gem(), 10);
    EXPECT_EQ(record.time_retention_count, 1);
    // The day of the month by the server clock, 5 December, not a running count of days.
    EXPECT_EQ(record.time_retention_date, 5);
    EXPECT_EQ(played("sound_cashreg"), 1u);
    // The payment comes with the tap, but the window stays until this delay is over and reports
    // its close then.
    advance(PopRetention::CLOSE_DELAY);
    EXPECT_FALSE(gift->stage());
    EXPECT_EQ(closes, 1);

    PopRetention::check();
    EXPECT_FALSE(PopRetention::pop()) << "not again on the same day";
    // Yesterday's date makes the gift due again, and the count of 1 makes it the second day.
    record.time_retention_date = 4;
    PopRetention::check();
    auto again = PopRetention::pop();
    ASSERT_TRUE(again);
    EXPECT_EQ(text("Res_pop_retention.tf_day"), "2 Day");
    // Today's claim is saved while the window is still open. The tap has to look at the date
    // again, since the check made on opening no longer holds.
    record.time_retention_date = 5;
    tap("Res_pop_retention.btn_done");
    EXPECT_EQ(gold().gem(), 10) << "nothing paid";
    EXPECT_EQ(played("sound_cashreg"), 1u) << "and no effect of a payment";
    EXPECT_EQ(record.time_retention_count, 1);
}

TEST_F(GiftWindowsTest, TheFirstThrowIsASixAndAThrowPaysAfterABackKeyClose) {
    startGame(4);
    const double base = PopReward::baseAmount();
    EXPECT_EQ(base, UpgradeManager::getValue(UpgradeManager::TYPE_SEC1, 1) * 60)
        << "never less than a first level";
    auto window = PopReward::create();
    ASSERT_TRUE(window);
    advance(500ms);
    tap("Res_pop_reward.btn_done");
    EXPECT_EQ(window->face(), 6);
    // The six is granted once: the mark is used up by the throw itself, before the payment.
    EXPECT_FALSE(data().isEnable(MarkFlag::FIRST_DICE));
    // Closes the window between throw and payment. The lemons must still arrive after PAY_DELAY,
    // six times the base.
    Popup::close();
    EXPECT_FALSE(window->stage());
    advance(PopReward::PAY_DELAY);
    EXPECT_EQ(lemons(), base * 6);

    // Later throws are left to chance, so the test can only check that a face is one of the listed
    // ones.
    for (int i = 0; i < 20; ++i) {
        auto next = PopReward::create();
        tap("Res_pop_reward.btn_done");
        EXPECT_NE(std::find(PopReward::FACES.begin(), PopReward::FACES.end(), next->face()),
                  PopReward::FACES.end());
        advance(PopReward::CLOSE_DELAY);
    }
}

TEST_F(GiftWindowsTest, TheLemonBonusButtonCountsTheDayAndRestsAnHour) {
    startGame(1);
    EXPECT_FALSE(at("btn_adGold")->visible()) << "not before stage 2";
    relaunch();
    // relaunch() starts a new run, and the server address and responder have to be set for it
    // again before the game starts.
    serve();
    startGame(4);
    advance(100ms);
    // Closes the daily gift, which opens once the clock has answered and would lie over the
    // button.
    Popup::close();
    auto button = std::dynamic_pointer_cast<ADGoldButton>(at("btn_adGold"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->visible());
    EXPECT_EQ(text("btn_adGold.tf_count"), "1 Time");
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        tap(*button);
        EXPECT_TRUE(at("Res_pop_reward")) << "the dice opens";
        // The use is counted when the dice opens, not when it pays, so closing the window does not
        // give it back.
        EXPECT_EQ(data().memoryLoad().ad_count_daily, n);
        Popup::close();
        tap(*button);
        EXPECT_EQ(data().memoryLoad().ad_count_daily, n) << "the hour runs";
        // Two waits have to pass: the button's own rest, by the game clock, and the hour, by
        // moving the saved time back. Without both, the next round's tap would do nothing.
        advance(ADGoldButton::REST);
        // The hour has passed on the server clock.
        *data().memoryLoad().time_ad_gold -= ADGoldManager::NEED_TIME;
    }
    EXPECT_EQ(text("btn_adGold.tf_count"), "Next Day");
    EXPECT_FALSE(button->filters().empty()) << "greyed";
    // The hour has passed here too, so it is the five uses of the day that refuse this tap.
    tap(*button);
    EXPECT_FALSE(at("Res_pop_reward"));
}

TEST_F(GiftWindowsTest, TheDoubleEarningsControlsFollowTheBoostAndTheVideo) {
    startGame(4);
    advance(100ms);
    Popup::close();
    auto& ads = static_cast<rt::RecordingAdNetwork&>(*runtime().services().ads());
    // Nothing loads until the network has reported its set-up, and the button needs a loaded
    // video.
    ads.completeInitialisation();
    frames(2);
    ads.completeLoad(rt::AdFormat::RewardedVideo);
    frames(2);
    auto five = at("btn_ad2x");
    auto more = at("btn_ad2x_more");
    auto timer = at("viewAD2xTimer");
    EXPECT_TRUE(five->visible());
    EXPECT_FALSE(more->visible());
    EXPECT_FALSE(timer->visible());

    tap(*five);
    // The request to show needs a frame to reach the network before the video can be watched.
    frames(1);
    ads.watch(rt::AdFormat::RewardedVideo);
    frames(3);
    // Five minutes are 300,000 ms; the second below that allows for the frames already run, as do
    // the two accepted texts.
    EXPECT_GT(AD2xManager::getRemainingTime().count(), 299'000);
    EXPECT_TRUE(timer->visible());
    const std::string shown = text("viewAD2xTimer.tf_time");
    EXPECT_TRUE(shown == "05:00" || shown == "04:59") << shown;
    EXPECT_FALSE(five->visible());
    EXPECT_FALSE(more->visible()) << "until the next video has loaded";
    ads.completeLoad(rt::AdFormat::RewardedVideo);
    frames(2);
    // A few frames have brought the boost just under five minutes, so with a video loaded the
    // button for more appears.
    EXPECT_TRUE(more->visible());
    tap(*more);
    frames(1);
    ads.watch(rt::AdFormat::RewardedVideo);
    frames(3);
    // The second video takes the boost up to MAX_SPAN and not beyond it; two seconds are allowed
    // for the frames.
    EXPECT_LE(AD2xManager::getRemainingTime(), AD2xManager::MAX_SPAN);
    EXPECT_GT(AD2xManager::getRemainingTime(), AD2xManager::MAX_SPAN - 2s);
    // A video is ready again, so only the time left can be hiding the button.
    ads.completeLoad(rt::AdFormat::RewardedVideo);
    frames(2);
    EXPECT_FALSE(more->visible()) << "more than 5 minutes left";

    // Past the longest possible boost. The video loaded above was never used, so the first button
    // returns without another load.
    advance(AD2xManager::MAX_SPAN + 2s);
    EXPECT_FALSE(timer->visible());
    EXPECT_TRUE(five->visible());
}

} // namespace
} // namespace game::testing
