/*
 * Pins the numbers of the upgrade economy: what levels are worth, what they cost and what a
 * purchase changes. The tests set levels through the fixture, call the static UpgradeManager
 * functions and compare with amounts worked out by hand. Levels, lemons, keys and gems are shared
 * state, so a level set early in a test still counts in its later lines. Purchases are also
 * followed through the CHANGE event and the recorded analytics.
 */
#include "game/framework/Framework.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/services/RecordingAnalytics.h"
#include "runtime/services/ServiceRegistry.h"
#include "tests/game/upgrade/UpgradeFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using UM = UpgradeManager;

class UpgradeEconomy : public testing::UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        FirebaseManager::init(nullptr);
        // The owner and key let TearDown() find this listener again. The lambda holds this, so it
        // must not stay on the dispatcher after the test object is gone.
        UM::dispatcher()->addEventListener(rt::Event::CHANGE, [this](rt::Event&) { ++firstLevels_; },
                                           {.owner = this, .key = "count"});
    }
    void TearDown() override {
        UM::dispatcher()->removeEventListener(rt::Event::CHANGE, this, "count");
        UpgradeFixture::TearDown();
    }

    // Keeps the order of recording, so comparing the list checks the number and sequence of events
    // as well as their names.
    std::vector<std::string> analyticsNames() const {
        std::vector<std::string> names;
        for (const auto& event : analytics().events())
            names.push_back(event.name);
        return names;
    }
    // Casting to a reference throws std::bad_cast if another analytics service is installed, so a
    // wrong setup fails here and not as an empty list.
    const rt::RecordingAnalytics& analytics() const {
        return dynamic_cast<const rt::RecordingAnalytics&>(*rt::Runtime::current().services().analytics());
    }

    // CHANGE events seen since SetUp(); a type's second level does not add to it.
    int firstLevels_ = 0;
};

TEST_F(UpgradeEconomy, ValueOfOneTypeAtALevel) {
    // The level part is level times the type's unit, raised by 5 percent per factory level: sec2
    // at level 10 with factory 4 gives 10 * 32 * 1.2 = 384. Ball1 adds its level part to a base of
    // 0.1, while quality1 is worth 1 without a level and 10, not 11, at level 1.
    const struct {
        std::uint32_t type;
        std::uint32_t level;
        std::uint32_t factory;
        double value;
    } cases[] = {
        {UM::TYPE_BALL1, 0, 0, 0.1},
        {UM::TYPE_BALL1, 1, 0, 0.1 + 0.10001},
        {UM::TYPE_SEC1, 7, 0, 7},
        {UM::TYPE_QUALITY1, 0, 0, 1},
        {UM::TYPE_QUALITY1, 1, 0, 10},
        {UM::TYPE_BALL2, 1, 0, 1.2},
        {UM::TYPE_SEC2, 1, 0, 32},
        {UM::TYPE_QUALITY2, 1, 0, 1200},
        {UM::TYPE_QUALITY15, 2, 0, 2 * 6.5e28 * 6},
        // The key upgrade raises the level part only: ball1's 0.1 base does not grow.
        {UM::TYPE_BALL1, 1, 1, 0.1 + 0.10001 * 1.05},
        {UM::TYPE_SEC2, 10, 4, 10 * 32 * 1.2},
        // Types outside the table give their level back.
        {UM::TYPE_KEY, 3, 0, 3},
        {UM::TYPE_SUPER_AGG, 5, 0, 5},
    };
    for (const auto& c : cases) {
        // Set for the rows with 0 too, or the factory level of the row before would raise their
        // values.
        setLevel(UM::TYPE_SUPER_FACTORY, c.factory);
        EXPECT_DOUBLE_EQ(UM::getValue(c.type, c.level), c.value)
            << UM::typeToString(c.type) << " lv " << c.level;
    }
}

TEST_F(UpgradeEconomy, ClaimedDoublingDoublesTheLevelPart) {
    setLevel(UM::TYPE_BALL1, 19);
    // A claim opens with each full 20 levels, so 19 gives none and 20 gives exactly one.
    EXPECT_FALSE(UM::upgrade20(UM::TYPE_BALL1));
    setLevel(UM::TYPE_BALL1, 20);
    EXPECT_TRUE(UM::upgrade20(UM::TYPE_BALL1));
    EXPECT_FALSE(UM::upgrade20(UM::TYPE_BALL1));
    EXPECT_EQ(UM::getLv20(UM::TYPE_BALL1), 1);
    // 0.1 + 20 * 0.10001 * 2 = 4.1004; the base of 0.1 stays outside the doubling.
    EXPECT_DOUBLE_EQ(UM::getValue(UM::TYPE_BALL1, 20), 4.1004);

    // Two claims open at level 40; each doubles again.
    setLevel(UM::TYPE_SEC2, 40);
    EXPECT_TRUE(UM::upgrade20(UM::TYPE_SEC2));
    EXPECT_TRUE(UM::upgrade20(UM::TYPE_SEC2));
    EXPECT_FALSE(UM::upgrade20(UM::TYPE_SEC2));
    // Two claims multiply by 4: 40 * 32 * 4 = 5120.
    EXPECT_DOUBLE_EQ(UM::getValue(UM::TYPE_SEC2, 40), 40 * 32 * 4);
    EXPECT_EQ(UM::getLv20(UM::TYPE_QUALITY1), 0);
    EXPECT_FALSE(UM::upgrade20(50));
}

TEST_F(UpgradeEconomy, FamilyTotals) {
    // Nothing owned.
    EXPECT_DOUBLE_EQ(UM::getTotalValue(UM::TYPE_BALL1), 0.1);
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC1), 0);
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_QUALITY1), 1);
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_KEY), 0);
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC_RATE, true), 0);

    setLevel(UM::TYPE_BALL1, 1);
    EXPECT_DOUBLE_EQ(UM::getTotalValue(UM::TYPE_BALL1), 0.20001);
    // The true flag is the running boost and doubles the whole total, base included.
    EXPECT_DOUBLE_EQ(UM::getTotalValue(UM::TYPE_BALL1, true), 0.40002);

    // Several tiers, a claimed doubling and the factory upgrade together.
    setLevel(UM::TYPE_SEC1, 3);
    setLevel(UM::TYPE_SEC2, 20);
    ASSERT_TRUE(UM::upgrade20(UM::TYPE_SEC2));
    setLevel(UM::TYPE_SEC3, 1);
    setLevel(UM::TYPE_SUPER_FACTORY, 2);
    // sec1 gives 3, sec2 gives 20 * 32 * 2 = 1280 with its claim and sec3 gives 2100. Together
    // that is 3383, and two factory levels make it 3721.3.
    EXPECT_DOUBLE_EQ(UM::getTotalValue(UM::TYPE_SEC1), (3 + 20 * 32 * 2 + 2100) * 1.1);
    EXPECT_DOUBLE_EQ(UM::getTotalValue(UM::TYPE_SEC1, true), (3 + 20 * 32 * 2 + 2100) * 1.1 * 2);

    setLevel(UM::TYPE_QUALITY1, 2);
    setLevel(UM::TYPE_QUALITY3, 1);
    // 2 * 10 + 60000; the value of 1 for owning nothing is no longer part of the sum.
    EXPECT_DOUBLE_EQ(UM::getTotalValue(UM::TYPE_QUALITY1), (20 + 60000) * 1.1);
}

TEST_F(UpgradeEconomy, BoughtPerSecondAdditionDoublesTheTotalOfThatMoment) {
    setLevel(UM::TYPE_SEC1, 50);
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC1), 50);
    // No lemons are given in this test, and the purchase still goes through. It adds the present
    // total to sec_rate: 50 first, then 100, which makes the 150 checked below.
    EXPECT_TRUE(UM::upgrade(UM::TYPE_SEC_RATE));
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC1), 100);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_SEC_RATE));
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC1), 200);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC_RATE), 150);

    // While the boost runs the purchase adds the doubled total: 50 -> 100 -> 300, and 150 after.
    UM::data().sec_rate = 0;
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC1, true), 100);
    // Does by hand what a purchase under the boost adds: the total of 100, already doubled.
    UM::data().sec_rate += UM::getTotalValue(UM::TYPE_SEC1, true);
    // The added 100 is doubled along with the levels: (50 + 100) * 2.
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC1, true), 300);
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_SEC1, false), 150);
}

TEST_F(UpgradeEconomy, CanValueWithThePremiumRule) {
    setLevel(UM::TYPE_QUALITY1, 1);
    EXPECT_EQ(UM::getCanValue(), 10);

    setStage(2);
    gameData().hunger = 95;
    gameData().clean = 91;
    // With both needs above 90 the can is worth five times as much: 10 * 5.
    EXPECT_EQ(UM::getCanValue(), 50);
    setLevel(UM::TYPE_SUPER_PREMIUM, 2);
    // Each premium level adds 5 percent to the raised value: 50 * 1.1 = 55.
    EXPECT_DOUBLE_EQ(UM::getCanValue(), 55);

    // 90 is not above 90.
    gameData().clean = 90;
    // The premium levels count for nothing once the rule fails: the value is 10 and not 11.
    EXPECT_EQ(UM::getCanValue(), 10);
}

TEST_F(UpgradeEconomy, PricesByLevel) {
    // The table prices fit a rise of a tenth per level, rounded up to a whole lemon. Quality1 at
    // level 2 is 10 * 1.21 = 12.1 and costs 13; ball1 stays at 2 from level 1 to 5 because 1.1 to
    // 1.61 all round up to 2. The key costs 999 at both levels tried.
    const struct {
        std::uint32_t type;
        std::uint32_t level;
        double price;
    } cases[] = {
        {UM::TYPE_BALL1, 0, 1},
        {UM::TYPE_BALL1, 1, 2},
        {UM::TYPE_BALL1, 2, 2},
        {UM::TYPE_BALL1, 3, 2},
        {UM::TYPE_BALL1, 4, 2},
        {UM::TYPE_BALL1, 5, 2},
        {UM::TYPE_QUALITY1, 0, 10},
        {UM::TYPE_QUALITY1, 1, 11},
        {UM::TYPE_QUALITY1, 2, 13},
        {UM::TYPE_QUALITY1, 3, 14},
        {UM::TYPE_QUALITY1, 4, 15},
        {UM::TYPE_QUALITY1, 5, 17},
        {UM::TYPE_SEC1, 0, 4},
        {UM::TYPE_BALL2, 2, 303},
        {UM::TYPE_QUALITY15, 0, 1.9e36},
        {UM::TYPE_KEY, 0, 999},
        {UM::TYPE_KEY, 7, 999},
        // Types outside the table cost their level.
        {UM::TYPE_SUPER_AGG, 4, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UM::getPay(c.type, c.level), c.price) << UM::typeToString(c.type) << " lv " << c.level;
}

TEST_F(UpgradeEconomy, SaleDividesAfterRoundingButNeverBelowOne) {
    setLevel(UM::TYPE_SUPER_SALE, 2);
    // Two sale levels make 10 percent, taken off by dividing by 1.1. The result, about 9.09, is
    // not rounded again.
    EXPECT_DOUBLE_EQ(UM::getPay(UM::TYPE_QUALITY1, 0), 10 * 100.0 / 110);
    EXPECT_DOUBLE_EQ(UM::getPay(UM::TYPE_QUALITY1, 3), 14 * 100.0 / 110);
    // 1 / 1.1 would be about 0.91, so the lower bound of 1 takes over. The key below gets no
    // discount at all.
    EXPECT_EQ(UM::getPay(UM::TYPE_BALL1, 0), 1);
    EXPECT_EQ(UM::getPay(UM::TYPE_KEY, 0), 999);
}

TEST_F(UpgradeEconomy, DiscountedWholePricesStayWhole) {
    // Every price below 1e13 whose discount comes out whole must come out exactly whole: a row
    // that cuts the fraction would otherwise show one lemon less than the player pays.
    for (std::uint32_t sale = 1; sale <= 40; ++sale) {
        setLevel(UM::TYPE_SUPER_SALE, sale);
        const double s = 5.0 * sale;
        for (std::uint32_t type : UM::AR_TYPE) {
            for (std::uint32_t level = 0; level < 400; ++level) {
                // The sale is switched off to read the full price and back on before the
                // discounted one is read.
                setLevel(UM::TYPE_SUPER_SALE, 0);
                const double whole = UM::getPay(type, level);
                // Prices rise with the level, so the remaining levels of this type are skipped.
                // The bound also keeps whole * 100 below 2^53, where doubles hold whole numbers
                // exactly, so the remainder test can be relied on.
                if (whole >= 1e13)
                    break;
                setLevel(UM::TYPE_SUPER_SALE, sale);
                const double price = UM::getPay(type, level);
                // The discounted price is whole * 100 / (100 + s), so a zero remainder means it
                // should be whole.
                if (std::fmod(whole * 100, 100 + s) == 0) {
                    ASSERT_EQ(price, std::floor(price))
                        << UM::typeToString(type) << " lv " << level << " sale " << s;
                }
            }
        }
    }
    setLevel(UM::TYPE_SUPER_SALE, 2);
    // The full price is 275, and 275 * 100 / 110 is exactly 250.
    EXPECT_EQ(UM::getPay(UM::TYPE_BALL2, 1), 250);
}

TEST_F(UpgradeEconomy, UndiscountedPriceIsExactSoTheExactAmountBuysIt) {
    setLevel(UM::TYPE_QUALITY1, 3);
    // Exactly the price at level 3: a price even slightly above 14 would refuse the purchase.
    gold().setGold(14);
    ASSERT_EQ(UM::getPay(UM::TYPE_QUALITY1, 3), 14);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_QUALITY1));
    EXPECT_EQ(gold().gold(), 0);
    EXPECT_EQ(UM::getLevel(UM::TYPE_QUALITY1), 4);
}

TEST_F(UpgradeEconomy, BuyingWithLemons) {
    EXPECT_FALSE(UM::upgrade(UM::TYPE_BALL1));
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 0);

    gold().setGold(3);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    EXPECT_EQ(gold().gold(), 2);
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 1);
    EXPECT_EQ(firstLevels_, 1);
    // The second level costs 2, which takes the last lemons.
    EXPECT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    EXPECT_EQ(gold().gold(), 0);
    EXPECT_EQ(firstLevels_, 1) << "only a first level is announced";

    EXPECT_FALSE(UM::upgrade(50));
    EXPECT_FALSE(UM::upgrade(UM::TYPE_BALL1));
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 2);

    // Covers quality1 at 10 and the key at 999 with nothing left over.
    gold().setGold(1009);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_QUALITY1));
    EXPECT_TRUE(UM::upgrade(UM::TYPE_KEY));
    EXPECT_EQ(gold().gold(), 0);
    // Refused purchases leave no event, and the names carry the family without the tier number.
    const std::vector<std::string> events = {"shop-ball", "shop-ball", "shop-quality", "shop-key"};
    EXPECT_EQ(analyticsNames(), events);
}

TEST_F(UpgradeEconomy, FirstLevelPaysAKeyFromStageFour) {
    gold().setGold(1e6);
    setStage(2);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    EXPECT_TRUE(UM::upgrade(UM::TYPE_KEY));
    // First levels bought at stage 2 pay no key, although they are announced like the others.
    EXPECT_EQ(gold().key(), 0);

    setStage(4);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_SEC1));
    EXPECT_EQ(gold().key(), 1);
    EXPECT_TRUE(UM::upgrade(UM::TYPE_SEC1));
    // Raising sec1 to level 2 pays nothing more.
    EXPECT_EQ(gold().key(), 1);
    EXPECT_EQ(firstLevels_, 3);
}

TEST_F(UpgradeEconomy, SuperPricesAndValues) {
    // Factory, sale, ball and premium prices fit a rise of 7.5 percent per level from 1 key,
    // rounded up: about 1.92 at level 9 costs 2, about 2.06 at level 10 costs 3. Their values go
    // up by 5 per level. The ball1 rows show that a normal type still gets a price here but a
    // value of 0.
    const struct {
        std::uint32_t type;
        std::uint32_t level;
        double price;
        double value;
    } cases[] = {
        {UM::TYPE_SUPER_AGG, 0, 20, 60},
        {UM::TYPE_SUPER_AGG, 1, 20, 100},
        {UM::TYPE_SUPER_FACTORY, 0, 1, 0},
        {UM::TYPE_SUPER_FACTORY, 1, 2, 5},
        {UM::TYPE_SUPER_FACTORY, 9, 2, 45},
        {UM::TYPE_SUPER_FACTORY, 10, 3, 50},
        {UM::TYPE_SUPER_SALE, 20, 5, 100},
        {UM::TYPE_SUPER_BALL, 30, 9, 150},
        {UM::TYPE_SUPER_PREMIUM, 40, 19, 200},
        {UM::TYPE_SUPER_KEY, 0, 500, 0},
        {UM::TYPE_SUPER_KEY, 3, 500, 30},
        {UM::TYPE_SUPER_SEC, 2, 2, 20},
        {UM::TYPE_BALL1, 0, 10, 0},
        {UM::TYPE_BALL1, 1, 12, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UM::getSuperPay(c.type, c.level), c.price) << UM::typeToString(c.type) << " lv " << c.level;
        EXPECT_EQ(UM::getSuperValue(c.type, c.level), c.value)
            << UM::typeToString(c.type) << " lv " << c.level;
    }
}

TEST_F(UpgradeEconomy, BuyingSuperLevelsWithKeysAndGems) {
    EXPECT_FALSE(UM::superUpgradeAble(UM::TYPE_SUPER_FACTORY));
    EXPECT_FALSE(UM::superUpgrade(UM::TYPE_SUPER_FACTORY));

    // Pays for exactly two levels, at 1 and 2 keys.
    gold().setKey(3);
    EXPECT_TRUE(UM::superUpgrade(UM::TYPE_SUPER_FACTORY));
    EXPECT_EQ(gold().key(), 2);
    EXPECT_TRUE(UM::superUpgrade(UM::TYPE_SUPER_FACTORY));
    EXPECT_EQ(gold().key(), 0);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_FACTORY), 2);
    EXPECT_FALSE(UM::superUpgrade(UM::TYPE_SUPER_FACTORY));

    // The key bonus takes gems, never keys.
    gold().setKey(10000);
    // 10000 keys are far above the price of 500, so the refusal shows that keys are not accepted
    // here.
    EXPECT_FALSE(UM::superUpgrade(UM::TYPE_SUPER_KEY));
    gold().setGem(500);
    EXPECT_TRUE(UM::superUpgradeAble(UM::TYPE_SUPER_KEY));
    EXPECT_TRUE(UM::superUpgrade(UM::TYPE_SUPER_KEY));
    EXPECT_EQ(gold().gem(), 0);
    EXPECT_EQ(gold().key(), 10000);

    EXPECT_FALSE(UM::superUpgradeAble(50));
    EXPECT_FALSE(UM::superUpgrade(50));
    const std::vector<std::string> events = {"shop-super_factory", "shop-super_factory", "shop-super_key"};
    EXPECT_EQ(analyticsNames(), events);
}

TEST_F(UpgradeEconomy, FreeLevelAfterAVideo) {
    UM::adUpgrade(UM::TYPE_SEC1);
    // An unknown type is ignored and leaves no event, which is why a single one is expected below.
    UM::adUpgrade(50);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 1);
    ASSERT_EQ(analytics().events().size(), 1u);
    EXPECT_EQ(analytics().events()[0].name, "shop-ad");
    // The family goes into a parameter here instead of the event name.
    EXPECT_EQ(analytics().events()[0].params.at("type"), "sec");
}

TEST_F(UpgradeEconomy, PlayerLevelAndTheNextUnlock) {
    EXPECT_EQ(UM::getTutorial(), 0u);
    EXPECT_FALSE(UM::upgradeAble());
    gold().setGold(1);
    EXPECT_TRUE(UM::upgradeAble());

    setLevel(UM::TYPE_BALL1, 1);
    setLevel(UM::TYPE_QUALITY1, 1);
    // Sec1 comes between ball1 and quality1 in the unlock order, so the quality1 level does not
    // count yet.
    EXPECT_EQ(UM::getTutorial(), 1u) << "the first type without a level decides";
    EXPECT_FALSE(UM::upgradeAble()) << "sec1 costs 4";

    reachPlayerLevel(45);
    EXPECT_EQ(UM::getTutorial(), 45u);
    gold().setGold(1e300);
    // With all 45 types owned there is no next one to unlock, whatever the lemons.
    EXPECT_FALSE(UM::upgradeAble());
}

TEST_F(UpgradeEconomy, EscapeGate) {
    EXPECT_EQ(UM::getLimitEscape(), 20u);
    reachPlayerLevel(19);
    EXPECT_FALSE(UM::checkEscape());
    reachPlayerLevel(20);
    EXPECT_TRUE(UM::checkEscape());
}

TEST_F(UpgradeEconomy, HandEditedLevelsGiveHugeButSafeAmounts) {
    // Writes levels and claims far beyond what play can reach; restart() makes the manager read
    // them back.
    writeLevelRecord(
        {{"ball15", 1e300}, {"quality15", 4294967295.0}, {"data_lv20", std::vector<double>(46, 1e9)}});
    restart();
    EXPECT_EQ(UM::getLv20(UM::TYPE_QUALITY1), 0) << "no claims beyond what the level allows";
    // One claim per 20 levels allows 214748364 here, so the stored 1e9 is cut down to that.
    EXPECT_EQ(UM::getLv20(UM::TYPE_QUALITY15), 4294967295 / 20);
    // Doubling that many times goes past the range of a double.
    EXPECT_EQ(UM::getTotalValue(UM::TYPE_QUALITY1), INFINITY);
    // With no sec level there are no sec claims either, so this stays 0; multiplying 0 by an
    // infinite doubling would give NaN.
    EXPECT_DOUBLE_EQ(UM::getTotalValue(UM::TYPE_SEC1), 0);
    EXPECT_EQ(UM::getPay(UM::TYPE_BALL15, 4294967295u), INFINITY);
    gold().setGold(1e300);
    EXPECT_FALSE(UM::upgrade(UM::TYPE_BALL15));
    // The stored 1e300 was cut to the largest 32-bit value. The refused purchase leaves it there,
    // where one more level would wrap to 0.
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL15), 4294967295.0);
}

} // namespace
} // namespace game
