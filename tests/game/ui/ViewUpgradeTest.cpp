// The next-upgrade gauge on the game screen: when it shows, which type it follows and how it
// reads the lemons against that type's next price.
#include "game/ui/ViewUpgrade.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/shop/PopShop.h"
#include "game/ui/GaugeSegments.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/DisplayPath.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {
namespace {

using namespace std::chrono_literals;
using UM = UpgradeManager;

class ViewUpgradeTest : public PlayFixture {
protected:
    // Null when the gauge is not on the display, so the tests assert it before reading from it.
    std::shared_ptr<ViewUpgrade> gauge() { return std::dynamic_pointer_cast<ViewUpgrade>(at("viewUpgrade")); }
    std::string count() {
        auto f = std::dynamic_pointer_cast<rt::TextField>(at("viewUpgrade.tf"));
        return f ? f->text() : "<none>";
    }
};

TEST_F(ViewUpgradeTest, ShowsFromTheFirstLevelOutsideTheParkedHud) {
    struct Case {
        int stage;
        std::uint32_t ball1;
        std::uint32_t sec1;
        bool shop;
        double lemons;
        bool parked;
        bool shown;
    };
    // The rows vary the conditions around a shown gauge. Stage 0 or a ball1 level of 0 hides it.
    // With the shop open and ball1 at 1, having 0 lemons and no sec1 level hides it, while 2
    // lemons or one sec1 level brings it back. The parked row would show by its levels, but the
    // moved counter hides it.
    const Case cases[] = {
        {0, 1, 0, false, 5, false, false}, {1, 0, 0, false, 5, false, false},
        {1, 1, 0, false, 0, false, true},  {1, 1, 0, true, 0, false, false},
        {1, 1, 0, true, 2, false, true},   {1, 1, 1, true, 0, false, true},
        {2, 1, 1, false, 0, true, false},  {4, 3, 0, false, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " ball1 " + std::to_string(c.ball1) + " sec1 " +
                     std::to_string(c.sec1));
        startGame(c.stage, {{UM::TYPE_BALL1, c.ball1}, {UM::TYPE_SEC1, c.sec1}}, c.lemons);
        if (c.shop) {
            ASSERT_TRUE(PopShop::create());
        }
        // Moving the lemon counter to PARKED_X is all it takes for isEnable() to see the HUD as
        // parked.
        if (c.parked)
            at("tf_gold")->setX(ViewUpgrade::PARKED_X);
        GoldManager::getInstance()->setGold(c.lemons);
        EXPECT_EQ(ViewUpgrade::isEnable(), c.shown);
        // isEnable() answers at once; the gauge itself gets two frames to take the answer over.
        frames(2);
        ASSERT_TRUE(gauge());
        EXPECT_EQ(gauge()->visible(), c.shown);
        // Starts the next row from a new launch, so an open shop or a moved counter does not carry
        // over.
        relaunch();
    }
}

TEST_F(ViewUpgradeTest, ReadsTheShownLemonsAgainstTheLastUnlockedTypesNextPrice) {
    // No per-second level: the lemons stay where the test puts them.
    startGame(ClearStage::FIRST_ESCAPE, {{UM::TYPE_BALL1, 30}}, 0);
    frames(30);
    ASSERT_TRUE(gauge());
    EXPECT_EQ(gauge()->current_step, UM::TYPE_BALL1);
    const double price = UM::getPay(UM::TYPE_BALL1, 30);
    // 0.04 is less than one of the ten segments and 0.999 is just short of the full price, so both
    // edges of the reading are covered.
    for (double share : {0.0, 0.04, 0.5, 0.999, 1.0}) {
        SCOPED_TRACE(share);
        GoldManager::getInstance()->setGold(price * share);
        // The gauge follows the counter, which counts up over a second.
        advance(1500ms);
        // The expected reading comes from the same GaugeSegments::read, so this checks that the
        // display follows it, not the arithmetic inside it.
        const auto expected = GaugeSegments::read(price * share, price);
        EXPECT_EQ(count(), std::to_string(expected.count) + "/10");
        EXPECT_NEAR(at("viewUpgrade.bar.mc")->scaleX(), expected.fill, 0.02);
        // Segments light from mc0 upwards: a count of 5 shows mc0 to mc4 and hides mc5 to mc9.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(at("viewUpgrade.gauge.mc" + std::to_string(k))->visible(), k < expected.count) << k;
    }
}

TEST_F(ViewUpgradeTest, WithEveryTypeOwnedItFollowsTheFirstPerCanType) {
    std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> none = {};
    startGame(ClearStage::FIRST_ESCAPE, none, 0);
    // The levels change while the game is already running, so the gauge has to switch over by
    // itself within the 600 ms.
    for (auto type : UM::AR_TYPE)
        UM::data().setLevel(type, 1);
    advance(600ms);
    ASSERT_TRUE(gauge());
    EXPECT_EQ(gauge()->current_step, UM::TYPE_QUALITY1);
}

} // namespace
} // namespace game::testing
