/*
 * Checks the starter pack's timed offer: when it opens, how its seconds run down, and how a
 * purchase or running out ends it. The seconds left and the count that marks the offer as used
 * live in the save record, which the tests read and write directly. A game start sets the stage in
 * that record and then calls init, which opens or resumes the offer. From there the fixture's
 * clock drives the countdown, and a listener on the manager's dispatcher counts the CHANGE events.
 */
#include "game/shop/starterpack/StarterPackManager.h"

#include "game/SaveRecord.h"
#include "runtime/Device.h"
#include "runtime/EventDispatcher.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

class StarterPackManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        prepare();
    }
    // Also called after a restart within a test, since the new run needs its own save store and
    // listener; the counter starts again at 0.
    void prepare() {
        withSaveStore();
        changes_ = 0;
        StarterPackManager::dispatcher()->addEventListener(rt::Event::CHANGE,
                                                           [this](rt::Event&) { ++changes_; });
    }
    SaveRecord& record() { return Framework::current().data->memoryLoad(); }
    /// A game start at the given progress stage.
    void gameStart(int stage) {
        // The stage has to be in the record before init, which decides on the offer from it.
        record().isClear = stage;
        StarterPackManager::init();
    }

    int changes_ = 0;
};

TEST_F(StarterPackManagerTest, TheOfferOpensOnlyFromStageTwoAndCountsTheSeconds) {
    gameStart(1);
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 0);
    gameStart(2);
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 3600);
    advance(ms{10'000});
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 3590);
    EXPECT_EQ(changes_, 10);
    gameStart(2);
    advance(ms{1000});
    // A second tick from the repeated start would have left 3588.
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 3589) << "one tick, however many game starts";
}

TEST_F(StarterPackManagerTest, APurchaseEndsTheOfferForGood) {
    gameStart(4);
    record().time_starter_pack = 1200;
    StarterPackManager::purchaseComplete();
    EXPECT_EQ(record().time_starter_pack, 0);
    EXPECT_EQ(record().count_starter_pack, 1);
    EXPECT_EQ(changes_, 1);
    // With the count at 1, a new game start must not give the hour back.
    gameStart(4);
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 0) << "never offered again";
    advance(ms{3000});
    EXPECT_EQ(changes_, 1);
}

TEST_F(StarterPackManagerTest, RunningOutEndsTheOfferWithTwoChangesAtTheLastSecond) {
    gameStart(2);
    // The time is shortened in the record while the offer runs; the tick works on that value.
    record().time_starter_pack = 2;
    advance(ms{1000});
    EXPECT_EQ(changes_, 1);
    advance(ms{1000});
    // The last second sends one change for the tick and one for the end of the offer, so 1 becomes
    // 3.
    EXPECT_EQ(changes_, 3);
    EXPECT_EQ(record().count_starter_pack, 1);
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 0);
}

TEST_F(StarterPackManagerTest, TheSecondsStopWhileCountingIsNotAllowed) {
    gameStart(2);
    StarterPackManager::setEnable(false);
    advance(ms{5000});
    // The time is held, not reset: after counting is allowed again it goes on from 3600.
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 3600);
    StarterPackManager::setEnable(true);
    advance(ms{2000});
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 3598);
}

TEST_F(StarterPackManagerTest, TheHourCountsAcrossRuns) {
    gameStart(2);
    advance(ms{5000});
    // Pending save data is written out before the restart, or the five seconds could be lost with
    // the old run.
    Framework::current().data->flushPending();
    restart();
    prepare();
    gameStart(2);
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 3595);
}

TEST_F(StarterPackManagerTest, KoreaModeHasNoOffer) {
    runtime().device().setLanguage("ko");
    gameStart(2);
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 0);
    EXPECT_EQ(record().time_starter_pack, 0);
}

} // namespace
} // namespace game::testing
