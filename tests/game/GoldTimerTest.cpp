/*
 * Checks the once-a-second income and the random free lemons by moving time on with advance() and
 * comparing the gold total, or the count of FeverRain objects, before and after. The first fixture
 * builds a bare GameScene and a GoldTimer by itself, and its tests switch scenes through enter().
 * The second starts the game through GameFlow::init instead, because its test needs the activate
 * and deactivate broadcasts to reach the running game.
 */
#include "game/GoldTimer.h"

#include "game/ClearStage.h"
#include "game/FeverRain.h"
#include "game/framework/GameFlow.h"
#include "game/framework/GameScene.h"
#include "game/framework/SceneName.h"
#include "tests/game/GameCoreFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace std::chrono_literals;

class GoldTimerTest : public testing::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // The scene is made before the timer and, in TearDown, released after it, so the timer has
        // a scene for its whole life.
        Framework::current().scene = std::make_shared<GameScene>();
        timer_ = std::make_unique<GoldTimer>();
    }
    void TearDown() override {
        timer_.reset();
        Framework::current().scene.reset();
        GameCoreFixture::TearDown();
    }
    void enter(const char* scene) {
        // The name is written first, so that listeners of CHANGE already read the new scene.
        Framework::current().scene->scene = scene;
        Framework::current().scene->dispatchEvent(rt::Event(rt::Event::CHANGE));
    }

private:
    std::unique_ptr<GoldTimer> timer_;
};

TEST_F(GoldTimerTest, IncomeIsPaidEverySecondOnlyWhileThePetIsOnScreen) {
    gameData().clearSave(ClearStage::IDLE);
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SEC1, 3);
    struct Case {
        const char* scene;
        double paidIn10s;
    };
    // Level 3 pays 3 lemons a second, hence 30 in 10 seconds. TITLE comes again at the end to show
    // that payments also stop once they have been running.
    const Case cases[] = {{SceneName::TITLE, 0},   {SceneName::INTRO, 0},    {SceneName::GAME, 30},
                          {SceneName::ENDING, 30}, {SceneName::ENDING2, 30}, {SceneName::TITLE, 0}};
    for (const auto& c : cases) {
        enter(c.scene);
        const double before = gold().gold();
        advance(10s);
        EXPECT_DOUBLE_EQ(gold().gold() - before, c.paidIn10s) << c.scene;
    }
}

TEST_F(GoldTimerTest, NothingIsCaughtUpAndTheFirstPaymentComesWithinASecond) {
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SEC1, 1);
    // The wait ends 400 ms into a second, so 600 ms in GAME reach the next whole one. A single
    // lemon shows both that the earlier 60 seconds are not paid and that the beat does not restart
    // on entry, which would give 0 here.
    advance(60s + 400ms);
    EXPECT_EQ(gold().gold(), 0);
    enter(SceneName::GAME);
    advance(600ms);
    EXPECT_EQ(gold().gold(), 1);
}

TEST_F(GoldTimerTest, AZeroIncomeStillSetsTheLemonsEverySecond) {
    // No upgrade is bought, so each beat adds 0 and still fires CHANGE_GOLD; listeners must cope
    // with a total that has not moved.
    enter(SceneName::GAME);
    int changes = 0;
    gold().addEventListener(GoldManager::CHANGE_GOLD, [&](rt::Event&) { ++changes; });
    advance(5s);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(gold().gold(), 0);
}

TEST_F(GoldTimerTest, FreeLemonsFallFromStageTwoInTheEarningScenesOnly) {
    struct Case {
        int stage;
        const char* scene;
        bool falls;
    };
    const Case cases[] = {
        {ClearStage::NEW_GAME, SceneName::GAME, false}, {ClearStage::FIRST_ENDING, SceneName::GAME, false},
        {ClearStage::IDLE, SceneName::TITLE, false},    {ClearStage::IDLE, SceneName::INTRO, false},
        {ClearStage::IDLE, SceneName::GAME, true},      {ClearStage::FIRST_ESCAPE, SceneName::ENDING2, true},
    };
    // One frame a second is plenty for timers half a minute apart.
    runtime().frameLoop().setFrameRate(1);
    for (const auto& c : cases) {
        gameData().clearSave(c.stage);
        enter(c.scene);
        const auto before = FeverRain::createdCount();
        // 20 chances of one in two.
        advance(10min);
        const auto fell = FeverRain::createdCount() - before;
        SCOPED_TRACE(std::string(c.scene) + " at stage " + std::to_string(c.stage));
        if (c.falls) {
            // The mean is 10 falls. The strict bounds accept 3 to 17, wide enough for chance,
            // while a timer that dropped every time (20) or not at all (0) would fail.
            EXPECT_GT(fell, 2u);
            EXPECT_LT(fell, 18u);
        } else {
            EXPECT_EQ(fell, 0u);
        }
    }
}

TEST_F(GoldTimerTest, ASceneChangeRefreshesTheIncomeTexts) {
    auto field = std::make_shared<rt::TextField>();
    field->setName("tf_sec_value");
    // Starts hidden, so the last check passes only if something after this line shows the field.
    field->setVisible(false);
    Framework::current().root->addChild(field);
    gameData().clearSave(ClearStage::IDLE);
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SEC1, 1);
    enter(SceneName::GAME);
    EXPECT_TRUE(field->visible());
}

// The whole hub, for the activation state it keeps.
class GoldTimerHubTest : public rt::testing::RuntimeFixture {
protected:
    void SetUp() override { GameFlow::init(std::make_shared<rt::MovieClip>()); }

    // As a member it is built before SetUp() calls GameFlow::init, and it is destroyed before the
    // runtime of the base fixture.
    Framework run_;
};

TEST_F(GoldTimerHubTest, NoIncomeInTheBackgroundAndNoneCaughtUpAfterwards) {
    Framework::current().data->clearSave(ClearStage::IDLE);
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SEC1, 2);
    Framework::current().scene->scene = SceneName::GAME;
    auto& gold = *GoldManager::getInstance();
    advance(3s);
    EXPECT_EQ(gold.gold(), 6);

    rt::DisplayObject::broadcast(rt::Event::DEACTIVATE);
    ASSERT_FALSE(Framework::current().isSystemEnable());
    advance(10s);
    EXPECT_EQ(gold.gold(), 6);

    rt::DisplayObject::broadcast(rt::Event::ACTIVATE);
    advance(1s);
    // Level 2 pays 2 a second: 6 after three seconds, then one more payment. Catching up the ten
    // background seconds would give 28.
    EXPECT_EQ(gold.gold(), 8);
}

} // namespace
} // namespace game
