/*
 * Presses the HUD's link and leaderboard buttons in a running game and checks the recorded calls,
 * the saved state and the gems. A first press on a link button saves its mark and a pending gem
 * amount, then opens the page; the gems are paid later and the pending amount returns to 0. The
 * device maker decides whether that wait runs from the press or from the app's return to the
 * front. Gems still pending in the save are paid after the next start.
 */
#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/framework/GameData.h"
#include "game/framework/GameUI.h"
#include "game/mobile/GameCenterID.h"
#include "game/ui/LikeButton.h"
#include "game/ui/LinkGemGrant.h"
#include "game/ui/RankingButton.h"
#include "game/ui/YoutubeButton.h"
#include "runtime/Device.h"
#include "runtime/MouseEvent.h"
#include "runtime/Settings.h"
#include "runtime/Stage.h"
#include "runtime/net/RecordingUrlOpener.h"
#include "runtime/services/DesktopGameServices.h"
#include "runtime/services/ServiceRegistry.h"
#include "tests/game/framework/PlayFixture.h"

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class HudLinksTest : public PlayFixture {
protected:
    void enter(const char* maker) {
        runtime().device().setManufacturer(maker);
        runtime().settings().set("URL_FACEBOOK", "https://social.test/page");
        runtime().settings().set("URL_YOUTUBE", "https://video.test/channel");
        toTitle();
        Framework::current().data->saveEnable(MarkFlag::FIRST_PREMIUM);
        startGame(ClearStage::IDLE);
        // Waits a second past the HUD's set-up delay, so the buttons are in place; gems left
        // pending by an earlier run also arrive within this time.
        advance(GameUI::SET_UP_DELAY + milliseconds{1'000});
    }
    void click(const char* path) {
        auto button = at(path);
        ASSERT_TRUE(button) << path;
        // The event goes straight to the button, so it also reaches a hidden one, which the second
        // press on a link button relies on.
        button->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK, 0, 0, 0, 0));
    }
    double gems() { return GoldManager::getInstance()->gem(); }
    double pending() { return data().memoryLoad().pending_link_gem; }
    const std::vector<std::string>& opened() {
        return static_cast<rt::RecordingUrlOpener&>(runtime().urlOpener()).opened();
    }
};

TEST_F(HudLinksTest, OffAndroidTheGemsFollowThePressOnceAndTheMarkComesFirst) {
    struct Case {
        const char* path;
        int mark;
        double gems;
        const char* url;
    };
    enter("Apple iOS");
    double total = 0;
    for (const Case c : {Case{"btn_like", MarkFlag::SOCIAL_PAGE, 10, "URL_FACEBOOK"},
                         Case{"btn_youtube", MarkFlag::VIDEO_CHANNEL, 30, "URL_YOUTUBE"}}) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(at(c.path)->visible());
        click(c.path);
        ASSERT_FALSE(opened().empty());
        EXPECT_EQ(opened().back(), LinkGemButton::address(c.url));
        EXPECT_FALSE(data().isEnable(c.mark)) << "marked at the press";
        EXPECT_FALSE(at(c.path)->visible());
        EXPECT_EQ(pending(), c.gems) << "promised in the save before the page opens";
        // The payment is due 2000 ms after the press, so 1999 must still pay nothing. The total
        // carries over between the buttons: 10 after the first, 40 after the second.
        advance(milliseconds{1'999});
        EXPECT_EQ(gems(), total);
        advance(milliseconds{1});
        total += c.gems;
        EXPECT_EQ(gems(), total);
        EXPECT_EQ(pending(), 0);
        // A second press opens the page and pays nothing.
        click(c.path);
        advance(milliseconds{3'000});
        EXPECT_EQ(gems(), total);
    }
}

TEST_F(HudLinksTest, OnAndroidTheGemsWaitForTheReturnFromTheBrowser) {
    enter("Android Linux");
    click("btn_like");
    // Stands for the browser taking over. The ten seconds spent there must pay nothing, because
    // the one-second wait begins at activate.
    stage().deactivate();
    advance(milliseconds{10'000});
    EXPECT_EQ(gems(), 0);
    stage().activate();
    advance(milliseconds{999});
    EXPECT_EQ(gems(), 0);
    advance(milliseconds{1});
    EXPECT_EQ(gems(), 10);
    stage().deactivate();
    stage().activate();
    advance(milliseconds{2'000});
    EXPECT_EQ(gems(), 10) << "one return pays once";
}

TEST_F(HudLinksTest, GemsPromisedBeforeTheAppEndedArriveAtTheNextStartOnce) {
    enter("Android Linux");
    click("btn_youtube");
    EXPECT_EQ(pending(), 30);
    // The app ends here without an activate, so the 30 gems exist only as the pending amount in
    // the save.
    relaunchOnSameSave();
    enter("Android Linux");
    EXPECT_EQ(gems(), 30);
    EXPECT_EQ(pending(), 0);
    // A second restart shows that paying also cleared the saved promise; otherwise the gems would
    // rise to 60.
    relaunchOnSameSave();
    enter("Android Linux");
    EXPECT_EQ(gems(), 30);
}

TEST_F(HudLinksTest, TheLeaderboardsButtonMarksThePlayerAndTakesTheBoardsInTurn) {
    enter("Apple iOS");
    auto& games = static_cast<rt::DesktopGameServices&>(
        *runtime().services().find<rt::GameServices>(rt::ServiceRegistry::GAME_SERVICES_IOS));
    EXPECT_FALSE(data().memoryLoad().readyGameCenter);
    for (int i = 0; i < 3; ++i)
        click("btn_ranking");
    EXPECT_TRUE(data().memoryLoad().readyGameCenter);
    std::vector<std::string> boards;
    // Searching backwards from position 0 matches only at the start of the text, so other recorded
    // calls are left out.
    for (const auto& call : games.calls())
        if (call.rfind("leaderboard ", 0) == 0)
            boards.push_back(call);
    const std::string ball = "leaderboard " + GameCenterID::LEADERBOARD_IOS_BALL();
    const std::string escape = "leaderboard " + GameCenterID::LEADERBOARD_IOS_ESCAPE();
    // Three presses over two boards show that the turn wraps round to the first.
    EXPECT_EQ(boards, (std::vector<std::string>{ball, escape, ball}));
}

} // namespace
} // namespace game::testing
