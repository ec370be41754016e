/*
 * Follows a fever from its window to the last lemon: a tap starts the rain, collected lemons pay,
 * and the window goes once the whole rain has left. The tests mostly step frames until a condition
 * holds, and watch the window's labels, the lemons in the overlay and the INIT and COMPLETE
 * events. Where the rain must run freely they first save FEVER_TUTORIAL, because a first fever
 * stops at its first lemon. The last tests cover the gift window that opens a fever and a question
 * that waits for its end.
 */
#include "game/FeverRain.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/PetEvent.h"
#include "game/framework/GiftFlow.h"
#include "game/gpu/GpuMain.h"
#include "game/popup/PopAsk.h"
#include "game/popup/PopFever.h"
#include "game/popup/PopGift.h"
#include "game/popup/Popup.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/Stage.h"
#include "tests/game/framework/PlayFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace game::testing {
namespace {

class FeverTimeTest : public PlayFixture {
protected:
    // Picks the lemons out of the overlay's children by type. The result is a separate list of
    // owners, so a caller may collect lemons, which takes them off the overlay, while walking it.
    std::vector<std::shared_ptr<FeverRain>> falling() {
        std::vector<std::shared_ptr<FeverRain>> found;
        auto overlay = GpuMain::getInst()->nativeStage;
        for (int i = 0; i < overlay->numChildren(); ++i) {
            if (auto lemon = std::dynamic_pointer_cast<FeverRain>(overlay->getChildAt(i)))
                found.push_back(lemon);
        }
        return found;
    }
    /// Opens the window, waits for "wait" and taps it.
    std::shared_ptr<PopFever> startFever() {
        auto window = PopFever::create();
        EXPECT_TRUE(window);
        // EXPECT_TRUE does not end the method, so a refused window has to be returned as null
        // here; callers assert on it.
        if (!window)
            return nullptr;
        EXPECT_TRUE(framesUntil([&] { return window->currentLabel() == PopFever::LABEL_WAIT; }));
        tap(*window);
        EXPECT_TRUE(framesUntil([&] { return window->rainEnabled(); }));
        return window;
    }
};

TEST_F(FeverTimeTest, ALemonPaysThePerCanIncomeAndAtLeastFive) {
    startGame(4);
    EXPECT_EQ(FeverRain::value(), FeverRain::MIN_VALUE);
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_QUALITY1, 3);
    const double perCan = UpgradeManager::getTotalValue(UpgradeManager::TYPE_QUALITY1);
    // If the income per can were not above the minimum, the next check could not tell the two
    // apart.
    ASSERT_GT(perCan, FeverRain::MIN_VALUE);
    EXPECT_EQ(FeverRain::value(), perCan);

    auto lemon = FeverRain::create();
    ASSERT_TRUE(lemon);
    // A new lemon reaches the stage only after this delay.
    advance(FeverRain::SHOW_DELAY);
    ASSERT_TRUE(lemon->stage());
    const double before = lemons();
    // A fixed height, so the tap does not depend on how far the lemon has fallen.
    lemon->setY(400);
    tap(*lemon);
    EXPECT_FALSE(lemon->parent());
    EXPECT_EQ(lemons(), before + perCan);
    EXPECT_EQ(FeverRain::createdCount(), 1u);
}

TEST_F(FeverTimeTest, LemonsLeaveBelowTheDesignStageOnEveryScreenSize) {
    startGame(4);
    for (const auto& [w, h] : {std::pair{320, 480}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(h);
        stage().resize(w, h);
        auto lemon = FeverRain::create();
        ASSERT_TRUE(lemon);
        advance(FeverRain::SHOW_DELAY);
        ASSERT_TRUE(lemon->parent());
        double last = lemon->y();
        // last takes the height before each fall(). When the loop ends it is the last height at
        // which the lemon was still on the stage, while y() is where it left; the limit must lie
        // between the two.
        while (lemon->parent()) {
            last = lemon->y();
            lemon->fall();
        }
        // In the overlay's own units, as the main stage's: 960 + 100, whatever the pixels.
        EXPECT_LE(last, 960 + FeverRain::BELOW_STAGE);
        EXPECT_GT(lemon->y(), 960 + FeverRain::BELOW_STAGE);
    }
}

TEST_F(FeverTimeTest, AFeverRainsThirtyLemonsAndClosesWhenTheyHaveAllLeft) {
    startGame(4);
    data().saveEnable(MarkFlag::FEVER_TUTORIAL);
    // Measured before the window opens, since other popups may already count.
    const std::size_t locks = Popup::getLength();
    int inits = 0;
    int completes = 0;
    const auto starting = PopFever::dispatch()->subscribe(PopFever::EVENT_INIT, [&](rt::Event&) { ++inits; });
    const auto ending =
        PopFever::dispatch()->subscribe(PopFever::EVENT_COMPLETE, [&](rt::Event&) { ++completes; });

    auto window = startFever();
    ASSERT_TRUE(window);
    EXPECT_TRUE(PopFever::isFeverNow());
    EXPECT_EQ(PopFever::pop(), window);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(data().memoryLoad().fever_count, 1);
    EXPECT_EQ(Popup::getLength(), locks) << "not a window of the popup stack";
    // Gives the pet time to take up its standing state.
    frames(2);
    EXPECT_EQ(pet().state(), PetEvent::STAY) << "the pet stands while lemons fall";
    EXPECT_FALSE(PopFever::create()) << "the cooldown runs from the tap";

    const double before = lemons();
    int tapped = 0;
    // The condition runs as the frames go by and collects five lemons on the way; the others fall
    // out untouched. The last argument bounds the wait, so a rain that never ends fails the test.
    ASSERT_TRUE(framesUntil(
        [&] {
            for (auto& lemon : falling()) {
                if (tapped < 5 && lemon->y() > 100) {
                    lemon->collect();
                    ++tapped;
                }
            }
            return !window->stage();
        },
        20'000));
    EXPECT_EQ(window->created(), PopFever::COUNT_TOTAL);
    // left() counts collected lemons as well as fallen ones; if it missed the five, the window
    // would wait forever.
    EXPECT_EQ(window->left(), PopFever::COUNT_TOTAL);
    // No upgrade has been bought, so each of the five pays the minimum.
    EXPECT_EQ(lemons(), before + 5 * FeverRain::MIN_VALUE);
    EXPECT_FALSE(PopFever::isFeverNow());
    EXPECT_FALSE(PopFever::pop());
    EXPECT_EQ(completes, 1);
    EXPECT_GT(PopFever::getNeedTime(), 0);
}

TEST_F(FeverTimeTest, TheFirstFeverTeachesTheTapOnOneFrozenLemon) {
    startGame(4);
    // True means the tutorial is still due.
    ASSERT_TRUE(data().isEnable(MarkFlag::FEVER_TUTORIAL));
    auto window = startFever();
    ASSERT_TRUE(window);
    // pause() belongs to the class, not to one lemon. It turns on once the first lemon has passed
    // TUTORIAL_Y.
    ASSERT_TRUE(framesUntil([] { return FeverRain::pause(); }));
    EXPECT_EQ(window->created(), 1u) << "one lemon only, until the tutorial ends";
    auto lemon = falling().front();
    EXPECT_GT(lemon->y(), PopFever::TUTORIAL_Y);
    const double y = lemon->y();
    frames(10);
    EXPECT_EQ(lemon->y(), y) << "frozen";
    // This one tap ends the pause, marks the tutorial as done and lets the rain go on.
    tap(*lemon);
    EXPECT_FALSE(FeverRain::pause());
    EXPECT_FALSE(data().isEnable(MarkFlag::FEVER_TUTORIAL));
    EXPECT_TRUE(framesUntil([&] { return window->created() > 1; }));
}

TEST_F(FeverTimeTest, TheGiftWindowOpensTheFirstFeverOnCloseAndOnlyThat) {
    startGame(4);
    auto gift = PopGift::create();
    ASSERT_TRUE(gift);
    EXPECT_EQ(PopGift::create(), gift) << "one gift window at a time";
    gift->remove();
    auto first = PopFever::pop();
    ASSERT_TRUE(first) << "the first fever needs no share";
    ASSERT_TRUE(data().memoryLoad().time_fever);
    EXPECT_EQ(logged("firstFever"), 1u);

    // Taken away by hand without being played, so that a window found later could only be a new
    // one.
    first->parent()->removeChild(first.get());
    auto again = PopGift::create();
    ASSERT_TRUE(again);
    again->remove();
    EXPECT_FALSE(PopFever::pop()) << "later closes without a share open nothing";
}

TEST_F(FeverTimeTest, AQuestionDueWaitsForTheEndOfTheFeverAndASecondMore) {
    // Enough lemons for the first milestone question, which the rain must not meet.
    startGame(4, {}, 150);
    data().saveEnable(MarkFlag::FEVER_TUTORIAL);
    // Searches main() by type, because the question is expected to open by itself and the test
    // holds no pointer to it.
    auto questionOpen = [&] {
        for (int i = 0; i < main().numChildren(); ++i) {
            if (dynamic_cast<PopAsk*>(main().getChildAt(i).get()))
                return true;
        }
        return false;
    };
    auto gift = GiftFlow::open();
    ASSERT_TRUE(gift);
    gift->remove();
    auto window = PopFever::pop();
    ASSERT_TRUE(window) << "the first fever needs no share";
    ASSERT_TRUE(framesUntil([&] { return window->currentLabel() == PopFever::LABEL_WAIT; }));
    tap(*window);
    // Set by COMPLETE itself, so the frames stop at the end of the fever and the second below is
    // measured from there. Nobody taps a lemon; the whole rain falls out.
    bool over = false;
    const auto ending =
        PopFever::dispatch()->subscribe(PopFever::EVENT_COMPLETE, [&](rt::Event&) { over = true; });
    ASSERT_TRUE(framesUntil([&] { return over; }, 20'000));
    ASSERT_FALSE(questionOpen());
    // Still closed after 999 ms, open after 1,000.
    advance(std::chrono::milliseconds{999});
    EXPECT_FALSE(questionOpen());
    advance(std::chrono::milliseconds{1});
    EXPECT_TRUE(questionOpen());
}

} // namespace
} // namespace game::testing
