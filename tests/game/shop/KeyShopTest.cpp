/*
 * Plays the key shop, its upgrade rows and the escape confirmation in a game at stage 4. startAt()
 * sets the level by opening upgrade types; the tests then open the shop and, from its escape row,
 * the confirmation. Rows are paid in keys, the doubling in gems, and an escape leaves a pending
 * state in the game data. Tests that loop over cases call relaunch() after each one, so that the
 * next starts from a new game.
 */
#include "game/GoldManager.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/SceneName.h"
#include "game/popup/PopLock.h"
#include "game/popup/Popup.h"
#include "game/shop/PopEscape2.h"
#include "game/shop/PopKey.h"
#include "game/shop/SlotShopKey.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace game::testing {
namespace {

using UM = UpgradeManager;

class KeyShopTest : public PlayFixture {
protected:
    /// The game at stage 4 with the first `level` upgrade types opened and a key bonus.
    void startAt(std::uint32_t level, std::uint32_t keyBonus = 0) {
        startGame(4);
        // Each opened type adds one to the level that the shop reads, so 19 types stay below the
        // limit of 20. `level` must not exceed the length of AR_TYPE, as the index is not checked.
        for (std::uint32_t i = 0; i < level; ++i)
            UM::data().setLevel(UM::AR_TYPE[i], 1);
        // Written after the loop, so the requested bonus is the value that stands whatever the
        // loop has set.
        UM::data().setLevel(UM::TYPE_SUPER_KEY, keyBonus);
    }
    std::string text(const std::string& path) {
        auto* field = dynamic_cast<rt::TextField*>(at(path).get());
        return field ? field->text() : "<none>";
    }
    std::shared_ptr<PopKey> openShop() {
        auto shop = PopKey::create();
        frames(2);
        return shop;
    }
    // Needs a level of at least 20: below that, the same tap opens the lock notice and there is no
    // confirmation to read.
    void openConfirmation() {
        openShop();
        tap("PopKey.list.escape.btn");
        frames(2);
    }
};

TEST_F(KeyShopTest, EscapeRowNeverPromisesLessThanTheFirstShopEscapePays) {
    struct Case {
        std::uint32_t level;
        std::uint32_t keyBonus;
        const char* keys;
    };
    // Level 5 gives 250, the same base that level 20 gives in the confirmation, while 21 gives
    // 273. One level of key bonus adds 10 percent: 250 + 25 = 275.
    for (const Case c : {Case{5, 0, "250"}, Case{21, 0, "273"}, Case{45, 0, "1125"}, Case{5, 1, "275"}}) {
        startAt(c.level, c.keyBonus);
        openShop();
        // Looks for the number inside the label, so the words around it may change freely.
        EXPECT_NE(text("PopKey.list.escape.tf_txt").find(c.keys), std::string::npos)
            << c.level << ": " << text("PopKey.list.escape.tf_txt");
        relaunch();
    }
}

TEST_F(KeyShopTest, RowsShowTheirLevelValueGainAndPriceAndTheFirstHasAMaximum) {
    startAt(20);
    // 25 keys pay for both purchases below: 20 for the first row leaves 5, and the second row then
    // takes 1.
    GoldManager::getInstance()->setKey(25);
    auto shop = openShop();
    ASSERT_EQ(shop->rows().size(), 5u);
    auto row = [&](int i) { return "PopKey.list.row" + std::to_string(i) + "."; };
    EXPECT_EQ(text(row(0) + "tf_value"), "60%");
    EXPECT_EQ(text(row(0) + "tf_value_up"), "+40%");
    EXPECT_EQ(text(row(0) + "tf_pay"), "20");
    EXPECT_EQ(text(row(1) + "tf_value"), "0%");
    EXPECT_EQ(text(row(1) + "tf_value_up"), "+5%");
    EXPECT_EQ(text(row(1) + "tf_pay"), "1");

    // The row stands at 60% and gains 40%, so this single purchase brings it to its maximum of
    // 100% and removes price and icon.
    tap(row(0) + "btn");
    EXPECT_EQ(GoldManager::getInstance()->key(), 5);
    EXPECT_EQ(text(row(0) + "tf_value"), "100%");
    EXPECT_EQ(text(row(0) + "tf_value_up"), "MAX");
    EXPECT_EQ(text(row(0) + "tf_pay"), "");
    EXPECT_FALSE(at(row(0) + "icon")->visible());
    EXPECT_FALSE(at(row(0) + "btn")->filters().empty());
    // A maximised row takes no more keys.
    tap(row(0) + "btn");
    EXPECT_EQ(GoldManager::getInstance()->key(), 5);

    tap(row(1) + "btn");
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_FACTORY), 1);
    EXPECT_EQ(text(row(1) + "tf_pay"), "2");
    // Too few keys: nothing is paid.
    GoldManager::getInstance()->setKey(1);
    // The price has risen to 2, so the single key left is one too few; both the level and the key
    // must stay as they are.
    tap(row(1) + "btn");
    EXPECT_EQ(UM::getLevel(UM::TYPE_SUPER_FACTORY), 1);
    EXPECT_EQ(GoldManager::getInstance()->key(), 1);
}

TEST_F(KeyShopTest, ConfirmationShowsWhatTheEscapePays) {
    struct Case {
        std::uint32_t level;
        std::uint32_t keyBonus;
        const char* base;
        const char* bonus;
    };
    // The bonus is 10 percent of the base for each bonus level, rounded down: 30% of 525 is 157.5
    // and shows as 157, and 230% of 250 is 575.
    for (const Case c : {Case{20, 0, "250", ""}, Case{20, 1, "250", " + 25(10%)"},
                         Case{30, 3, "525", " + 157(30%)"}, Case{20, 23, "250", " + 575(230%)"}}) {
        startAt(c.level, c.keyBonus);
        openConfirmation();
        EXPECT_EQ(text("PopEscape2.mc.tf_key"), c.base);
        EXPECT_EQ(text("PopEscape2.mc.tf_key_buff"), c.bonus);
        relaunch();
    }
}

TEST_F(KeyShopTest, BelowLevelTwentyTheEscapeOnlyOpensTheLockNotice) {
    // One below the limit of 20, the highest level at which the escape is still locked.
    startAt(19);
    openShop();
    tap("PopKey.list.escape.btn");
    frames(2);
    auto* lock = dynamic_cast<PopLock*>(at("PopLock").get());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->text(), "Unlock at Level 20");
    EXPECT_FALSE(at("PopEscape2"));
    // A tap on the notice itself closes it, and the shop underneath stays open.
    tap("PopLock");
    EXPECT_FALSE(at("PopLock"));
    EXPECT_TRUE(at("PopKey"));
}

TEST_F(KeyShopTest, TheDoublingIsPaidOnceAndSavedWithThePendingEscape) {
    struct Case {
        std::int64_t gems;
        bool doubles;
    };
    // The doubling costs 500 gems: exactly 500 is enough and leaves 0, while 499 pays nothing and
    // keeps the confirmation open.
    for (const Case c : {Case{500, true}, Case{499, false}}) {
        startAt(20);
        GoldManager::getInstance()->setGem(c.gems);
        int completes = 0;
        openConfirmation();
        auto confirm = PopEscape2::getInstance();
        // The listener holds `completes` by reference, which works because the counter is declared
        // earlier and so outlives the subscription.
        auto listening = confirm->subscribe(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
        tap("PopEscape2.btn_bouble");
        EXPECT_EQ(completes, c.doubles ? 1 : 0) << c.gems;
        EXPECT_EQ(GoldManager::getInstance()->gem(), c.doubles ? 0 : c.gems);
        EXPECT_EQ(data().isDoubleEscape, c.doubles);
        EXPECT_EQ(data().pendingEscape(),
                  c.doubles ? GameData::PendingEscape::ShopDoubled : GameData::PendingEscape::None);
        EXPECT_EQ(static_cast<bool>(at("PopEscape2")), !c.doubles);
        relaunch();
    }
}

TEST_F(KeyShopTest, KeyButtonPressedTwiceGivesOneShopAndOneEscape) {
    startAt(20);
    frames(2);
    auto key = at("btns.btn_key");
    ASSERT_TRUE(key);
    for (int i = 0; i < 2; ++i) {
        // Both presses go straight to the button with no frames between them, so the second
        // arrives while the first shop is already open and must not add another popup.
        rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, 0, 0, 0, 0);
        key->dispatchEvent(down);
    }
    EXPECT_EQ(Popup::getLength(), 1u);
    // Read before the escape, so the check below can tell one step from two.
    const int frame = main().currentFrame();
    tap("PopKey.list.escape.btn");
    tap("PopEscape2.btn_escape");
    EXPECT_FALSE(at("PopKey"));
    EXPECT_EQ(main().currentFrame(), frame + 1) << "one escape moves the main stage one frame on";
    EXPECT_TRUE(data().isUserEscape);
    // The plain escape is recorded as Shop; ShopDoubled is kept for the escape paid for with gems.
    EXPECT_EQ(data().pendingEscape(), GameData::PendingEscape::Shop);
}

TEST_F(KeyShopTest, TheIntroShopHasNoEscapeRow) {
    toTitle();
    Framework::current().scene->goIntro();
    frames(2);
    auto shop = PopKey::create();
    ASSERT_TRUE(shop);
    // The row still exists in the intro and is merely hidden, so the lookup finds it; the five
    // upgrade rows remain.
    EXPECT_FALSE(at("PopKey.list.escape")->visible());
    EXPECT_EQ(shop->rows().size(), 5u);
}

} // namespace
} // namespace game::testing
