// The upgrade shop in a running game: the rows it lists and greys, the scroll extent, the
// tutorial, tap against drag, refusal and success, the raise of an open window, the key gain.
#include "game/shop/PopShop.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/Res_fx_getKey.h"
#include "game/popup/Popup.h"
#include "game/shop/PopHelpUpgrade.h"
#include "game/shop/SlotShop2.h"
#include "game/ui/AppleScroll.h"
#include "game/ui/BackManager.h"
#include "game/ui/PurchaseFeedback.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/DisplayPath.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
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

// Fixture that opens the shop over a running game and works it with real pointer input. The
// helpers look children up by name and hand back shared pointers without checking them, so a test
// that dereferences one relies on the child being there with the expected type.
class PopShopTest : public PlayFixture {
protected:
    /// The game at `stage` with the first `unlocked` types at level 1, and the shop open.
    std::shared_ptr<PopShop> openAt(int stage, std::uint32_t unlocked, double lemons = 0) {
        // The levels are written before the shop is created, so the rows are built from them. With
        // `unlocked` = 2, AR_TYPE[0] and AR_TYPE[1] are owned, AR_TYPE[2] is the next one for sale
        // and AR_TYPE[3] is the greyed one.
        startGame(stage, {}, lemons);
        for (std::uint32_t i = 0; i < unlocked; ++i)
            UM::data().setLevel(UM::AR_TYPE[i], 1);
        auto shop = PopShop::create();
        frames(2);
        return shop;
    }
    std::shared_ptr<rt::DisplayObject> in(const rt::DisplayObjectContainer& c, const std::string& path) {
        return rt::findByPath(c, path);
    }
    // Gives null when the child is missing or is no Sprite; the callers dereference the result
    // directly.
    std::shared_ptr<rt::Sprite> list(PopShop& shop) {
        return std::dynamic_pointer_cast<rt::Sprite>(shop.getChildByName("list"));
    }
    /// Press and release at the centre of `target`, moving `drift` pixels down between them.
    void press(const rt::DisplayObject& target, double drift = 0) {
        // The centre is taken once, before the press, so the drift is measured from where the
        // target stood even if the list moves under the pointer meanwhile.
        const auto b = target.getBounds(nullptr);
        const double x = b.x + b.width / 2, y = b.y + b.height / 2;
        host().input().pointerDown(x, y);
        frames(1);
        // The way is split into two moves within one frame: a drift of 25 goes to y + 12.5 and
        // then to y + 25. With no drift no move is sent at all, which is the plain tap.
        if (drift != 0) {
            host().input().pointerMove(x, y + drift / 2);
            host().input().pointerMove(x, y + drift);
            frames(1);
        }
        host().input().pointerUp(x, y + drift);
        frames(1);
    }
};

TEST_F(PopShopTest, ListsTheRowsUpToTheNextUnlockAndGreysTheOneAfter) {
    // The values sit on both sides of each change: scrolling starts between 2 and 3, and the badge
    // for the next unlock goes away between 44 and 45.
    for (std::uint32_t t : {0u, 1u, 2u, 3u, 20u, 44u, 45u}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        auto shop = openAt(ClearStage::IDLE, t, 1e30);
        ASSERT_TRUE(shop);
        ASSERT_EQ(shop->ar_slot().size(), UM::TYPE_COUNT);
        for (std::size_t i = 0; i < UM::TYPE_COUNT; ++i) {
            const auto& row = *shop->ar_slot()[i];
            EXPECT_EQ(row.type, static_cast<std::int32_t>(UM::AR_TYPE[i])) << i;
            // For t = 2 the rows 0 and 1 are owned, 2 is for sale, 3 is greyed, and from 4 on the
            // rows are disabled and stay at y 0.
            EXPECT_EQ(row.isEnable, i <= t + 1) << i;
            EXPECT_DOUBLE_EQ(row.y(), i <= t + 1 ? PopShop::ROW_PITCH * i : 0) << i;
            EXPECT_DOUBLE_EQ(row.x(), PopShop::ROW_X);
            const bool greyed = i == t + 1;
            EXPECT_EQ(row.tutori_off, greyed) << i;
            // The greyed row is marked in four ways that must change together: the flag, a button
            // deaf to the mouse, one filter on the picture and a hidden level text.
            EXPECT_EQ(row.getChildByName("btn")->mouseEnabled(), !greyed) << i;
            EXPECT_EQ(row.getChildByName("img")->filters().size(), greyed ? 1u : 0u) << i;
            EXPECT_EQ(row.getChildByName("tf_level")->visible(), !greyed) << i;
        }
        auto l = list(*shop);
        // The "new" badge pokes above the first row; the extent sets the bottom.
        const auto extent = l->getBounds(l.get());
        // The bounds are in the list's own coordinates, so the scroll position does not enter. As
        // the top may lie above 0, the bottom edge is y + height and not the height alone.
        EXPECT_NEAR(extent.y + extent.height, PopShop::extentHeight(t), 1e-6);
        EXPECT_NEAR(extent.width, PopShop::EXTENT_WIDTH, 1e-6);
        auto badge = l->getChildByName("mc_new");
        EXPECT_EQ(badge->visible(), t < 45);
        if (t < 45) {
            EXPECT_DOUBLE_EQ(badge->y(), PopShop::ROW_PITCH * t);
            // The last child is drawn in front, so the badge has to stay behind no row.
            EXPECT_EQ(l->getChildIndex(badge.get()), static_cast<int>(l->numChildren()) - 1);
        }
        // Scrolling and the mask come together: t = 2 lists four rows without either, t = 3 lists
        // five with both.
        EXPECT_EQ(shop->scroller()->enable, t >= 3);
        EXPECT_EQ(l->mask() != nullptr, t >= 3);
        // The shop is closed and the game relaunched so that the next t does not meet the window
        // or the levels of this one.
        shop->remove();
        frames(1);
        relaunch();
    }
}

TEST_F(PopShopTest, CullsRowsOutsideTheViewportWithAMarginAbove) {
    // The viewport runs from y 200 to 200 + 680 = 880.
    const rt::Rectangle view{14, 200, 612, 680};
    struct Case {
        bool listed;
        double top;
        bool shown;
    };
    // Both limits are exclusive. A row hides at top 0, not at 200, which leaves a margin of 200
    // above the viewport for a row that is partly scrolled out; below, 879.9 still shows and 880
    // does not. An unlisted row stays hidden even at 300, well inside.
    const Case cases[] = {{true, 200, true},  {true, 0.01, true},  {true, 0, false},   {true, 879.9, true},
                          {true, 880, false}, {false, 300, false}, {true, -500, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PopShop::isRowShown(c.listed, c.top, view), c.shown) << c.top;

    auto shop = openAt(ClearStage::IDLE, 45, 1e30);
    frames(1);
    for (std::size_t i = 0; i < UM::TYPE_COUNT; ++i) {
        // A row's y is relative to the list, so the list's own y is added before comparing with
        // the shop's rectangle.
        const double top = list(*shop)->y() + shop->ar_slot()[i]->y();
        EXPECT_EQ(shop->ar_slot()[i]->visible(), PopShop::isRowShown(true, top, shop->rect())) << i;
    }
}

TEST_F(PopShopTest, TheTutorialFollowsStageAndLevel) {
    struct Case {
        int stage;
        std::uint32_t t;
        std::optional<std::size_t> highlighted;
        bool locked;
    };
    // The highlight is the index of the next row to buy, so 0 means the first row while nullopt
    // means none. In the early stages it ends once four types are owned, as the case {1, 4} shows.
    // Only stage 1 with nothing owned locks the close button; {2, 0} highlights the same row
    // without locking.
    const Case cases[] = {
        {1, 0, 0, true},
        {1, 1, 1, false},
        {1, 3, 3, false},
        {1, 4, std::nullopt, false},
        {2, 0, 0, false},
        {2, 2, 2, false},
        {4, 0, std::nullopt, false},
        {5, 1, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PopShop::highlightedRow(c.stage, c.t), c.highlighted) << c.stage << "/" << c.t;
        EXPECT_EQ(PopShop::closeLocked(c.stage, c.t), c.locked) << c.stage << "/" << c.t;
    }
}

TEST_F(PopShopTest, ANewPlayerGetsTheFirstLemonAndCannotLeaveBeforeBuying) {
    auto shop = openAt(ClearStage::FIRST_ENDING, 0, 0);
    ASSERT_TRUE(shop);
    // The game started with no lemons, so this one comes from opening the shop. Without it a new
    // player could neither buy the first level nor leave.
    EXPECT_EQ(GoldManager::getInstance()->gold(), 1);
    EXPECT_FALSE(shop->getChildByName("btn_close")->visible());
    EXPECT_TRUE(shop->lock_close);
    EXPECT_FALSE(shop->scroller()->enable);
    EXPECT_EQ(list(*shop)->mask(), nullptr);
    EXPECT_TRUE(shop->ar_slot()[0]->isEnable);
    EXPECT_TRUE(shop->ar_slot()[1]->tutori_off);
    EXPECT_FALSE(shop->ar_slot()[2]->isEnable);
    // The back key has to respect the lock as well: the same shop must still be the open one
    // afterwards.
    BackManager::back();
    frames(1);
    EXPECT_EQ(PopShop::pop(), shop);

    // The first level opens card 1; its closing shows the close button and frees the back key.
    press(*shop->ar_slot()[0]->getChildByName("btn"));
    EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 1);
    EXPECT_TRUE(shop->isUpgradeBall);
    auto card = PopHelpUpgrade::pop();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->card(), 1);
    // The card already exists right after the purchase but stays hidden at first, so the test
    // waits before tapping it.
    EXPECT_FALSE(card->visible());
    advance(600ms);
    EXPECT_TRUE(card->visible());
    // Closing the card, not the purchase itself, is what releases the lock.
    press(*card);
    EXPECT_FALSE(PopHelpUpgrade::pop());
    EXPECT_TRUE(shop->getChildByName("btn_close")->visible());
    EXPECT_FALSE(shop->lock_close);
    // The next row is for sale now and the one after is greyed.
    EXPECT_FALSE(shop->ar_slot()[1]->tutori_off);
    EXPECT_TRUE(shop->ar_slot()[2]->tutori_off);
    // One type is owned now, so the badge has moved from row 0 to row 1, one pitch down.
    EXPECT_DOUBLE_EQ(list(*shop)->getChildByName("mc_new")->y(), PopShop::ROW_PITCH);
}

TEST_F(PopShopTest, ATapBuysOnceAndADragBuysNothing) {
    // From the first escape on: no tutorial overlay of the game screen covers the shop.
    auto shop = openAt(ClearStage::FIRST_ESCAPE, 1, 1000);
    auto& row = *shop->ar_slot()[1];
    auto button = row.getChildByName("btn");
    // A drift of 25 pixels counts as a drag and buys nothing, while 10 pixels still count as a
    // tap. The limit lies somewhere between the two.
    press(*button, 25);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 0);
    press(*button, 10);
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 1);
    // The first level of this type costs 4, and the drag before it must have cost nothing.
    EXPECT_EQ(GoldManager::getInstance()->gold(), 1000 - 4);
    // Raising the open window again must not wire it twice.
    EXPECT_EQ(PopShop::create(), shop);
    Framework::current().root->addChild(shop);
    frames(1);
    press(*button);
    // Level 2 proves a single purchase; a button wired twice would have gone from 1 to 3 on this
    // one tap.
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 2);
}

TEST_F(PopShopTest, ARefusalShakesTheLemonsAndRaisesItsLabel) {
    auto shop = openAt(ClearStage::FIRST_ESCAPE, 1, 0);
    auto gold = shop->getChildByName("viewGold");
    const double x = gold->x();
    // Counted before the tap, so that the label can be recognised as the one child added on top.
    const auto children = shop->numChildren();
    press(*shop->ar_slot()[1]->getChildByName("btn"));
    EXPECT_EQ(UM::getLevel(UM::TYPE_SEC1), 0);
    ASSERT_EQ(shop->numChildren(), children + 1);
    auto label = shop->getChildAt(static_cast<int>(shop->numChildren()) - 1);
    EXPECT_DOUBLE_EQ(label->x(), PurchaseFeedback::LABEL_X);
    // The label lies over the shop, so it must not catch taps meant for what is below it.
    EXPECT_FALSE(label->mouseEnabled());
    // The first wait lands in the middle of the shake. After the second the lemons must be back at
    // exactly their old x, or repeated refusals would make them wander, and the label must be
    // gone.
    advance(20ms);
    EXPECT_NE(gold->x(), x);
    advance(600ms);
    EXPECT_DOUBLE_EQ(gold->x(), x);
    EXPECT_EQ(shop->numChildren(), children);
}

TEST_F(PopShopTest, ClosingKeepsTheScrollForTheNextOpening) {
    auto shop = openAt(ClearStage::IDLE, 45, 1e30);
    // The scroll is set directly; closing the shop is what writes it to the save, and the next
    // shop reads it from there.
    list(*shop)->setY(-900);
    shop->remove();
    frames(1);
    EXPECT_EQ(PopShop::pop(), nullptr);
    EXPECT_DOUBLE_EQ(*data().memoryLoad().SAVE_SCROLL_Y, -900);
    auto again = PopShop::create();
    ASSERT_TRUE(again);
    // The old window is still held by `shop`, so the new one cannot share its address by chance
    // and the comparison is sound.
    EXPECT_NE(again, shop);
    EXPECT_DOUBLE_EQ(list(*again)->y(), -900);
    // The rows came back from the pool, wired anew.
    EXPECT_EQ(again->ar_slot()[0], shop->ar_slot()[0]);
}

TEST_F(PopShopTest, TheDoublingHintShowsInTheIdleStageUntilItIsTapped) {
    struct Case {
        int stage;
        bool premiumCan;
        double lemons;
        std::uint32_t sec1;
        bool hint;
    };
    // The first case meets all the conditions. The other four each change one of them: the premium
    // flag, the lemons, the level of TYPE_SEC1 and the stage.
    const Case cases[] = {
        {ClearStage::IDLE, true, 100, 5, true},          {ClearStage::IDLE, false, 100, 5, false},
        {ClearStage::IDLE, true, 999, 5, false},         {ClearStage::IDLE, true, 100, 20, false},
        {ClearStage::FIRST_ESCAPE, true, 100, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.lemons) + " " + std::to_string(c.sec1));
        startGame(c.stage, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, c.sec1}, {UM::TYPE_QUALITY1, 1}}, c.lemons);
        // The flag is saved after the game has started and before the shop is created, since the
        // shop decides on the hint when it opens.
        if (c.premiumCan)
            data().saveEnable(MarkFlag::FIRST_PREMIUM);
        auto shop = PopShop::create();
        ASSERT_TRUE(shop);
        frames(2);
        // The hint is found as the topmost child. Without a hint something else is topmost, so a
        // failed cast or a missing bar counts as not shown.
        auto hint = std::dynamic_pointer_cast<rt::MovieClip>(
            shop->getChildAt(static_cast<int>(shop->numChildren()) - 1));
        // A shop row has a child named "bar" too, so its class has to be ruled out.
        const bool shown = hint && hint->getChildByName("bar") && !dynamic_cast<SlotShop2*>(hint.get());
        EXPECT_EQ(shown, c.hint);
        if (shown) {
            EXPECT_DOUBLE_EQ(list(*shop)->y(), PopShop::HINT_LIST_Y);
            EXPECT_EQ(hint->currentFrame(), 1);
            press(*hint);
            frames(2);
            EXPECT_EQ(hint->currentFrame(), 2);
            // On its second frame it lets the rows take their taps again.
            press(*shop->ar_slot()[0]->getChildByName("btn"));
            // The level was 1 at the start, so 2 means the tap reached the row through the hint.
            EXPECT_EQ(UM::getLevel(UM::TYPE_BALL1), 2);
        }
        relaunch();
    }
}

TEST_F(PopShopTest, AKeyGainedWhileOpenCountsUpAfterItsAnimation) {
    startGame(ClearStage::FIRST_ESCAPE, {}, 1e6);
    for (std::uint32_t i = 0; i < 3; ++i)
        UM::data().setLevel(UM::AR_TYPE[i], 1);
    // The keys are set after the three levels, so the purchase of the fourth type starts from
    // exactly 10.
    GoldManager::getInstance()->setKey(10);
    auto shop = PopShop::create();
    frames(2);
    auto keys = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*shop, "viewKey.tf_key"));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->text(), "10");
    const auto rootChildren = Framework::current().root->numChildren();
    press(*shop->ar_slot()[3]->getChildByName("btn"));
    // The key is credited at once, but the text keeps the old number until the animation is over.
    // Code that needs the true count must ask GoldManager and not the display.
    EXPECT_EQ(GoldManager::getInstance()->key(), 11);
    EXPECT_EQ(keys->text(), "10");
    // The animation is added to the root and not to the shop, so the children are counted there.
    EXPECT_GT(Framework::current().root->numChildren(), rootChildren);
    advance(2000ms);
    EXPECT_EQ(keys->text(), "11");
    // The key animation leaves once it has played.
    auto& root = *Framework::current().root;
    for (int i = 0; i < static_cast<int>(root.numChildren()); ++i)
        EXPECT_FALSE(dynamic_cast<Res_fx_getKey*>(root.getChildAt(i).get())) << i;
}

} // namespace
} // namespace game::testing
