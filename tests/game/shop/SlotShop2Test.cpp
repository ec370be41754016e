// A shop row against the economy: its texts and clips at telling levels, the price sizes, the
// affordability poll, and the claim of the every-20-levels doubling with its window.
#include "game/shop/SlotShop2.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/popup/Popup.h"
#include "game/shop/PopLv20.h"
#include "game/shop/PopShop.h"
#include "game/ui/BackManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/Localizing.h"
#include "runtime/DisplayPath.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {
namespace {

using namespace std::chrono_literals;
using UM = UpgradeManager;

TEST(SlotShop2Sizes, ThePriceShrinksWithItsLength) {
    struct Case {
        const char* text;
        int size;
    };
    // Only the number of characters counts: up to 4 give 35, 5 give 30, 6 give 25, and from 7 on
    // the size stays at 20.
    const Case cases[] = {{"1", 35},      {"999", 35},     {"1.5a", 35},    {"1.50a", 30},
                          {"12.50a", 25}, {"123.45a", 20}, {"123.45aa", 20}};
    for (const auto& c : cases)
        EXPECT_EQ(SlotShop2::paySize(std::string(c.text).size()), c.size) << c.text;
}

// Fixture that reads rows through the open shop. `row` dereferences PopShop::pop() unchecked, so
// `open` has to come first.
class SlotShop2Test : public PlayFixture {
protected:
    std::shared_ptr<SlotShop2> row(std::size_t i) { return PopShop::pop()->ar_slot()[i]; }
    std::string text(const SlotShop2& r, const char* name) {
        auto f = std::dynamic_pointer_cast<rt::TextField>(r.getChildByName(name));
        // A missing field yields a text that no expectation matches, so the test fails instead of
        // crashing.
        return f ? f->text() : "<none>";
    }
    std::shared_ptr<rt::MovieClip> clip(const SlotShop2& r, const char* name) {
        return std::dynamic_pointer_cast<rt::MovieClip>(r.getChildByName(name));
    }
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    void open(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> levels, double lemons) {
        startGame(ClearStage::FIRST_ESCAPE, levels, lemons);
        ASSERT_TRUE(PopShop::create());
        frames(2);
    }
    // Press and release are both sent before the frame runs, at the centre of the target's bounds.
    void click(const rt::DisplayObject& target) {
        const auto b = target.getBounds(nullptr);
        host().input().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        host().input().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        frames(1);
    }
};

TEST_F(SlotShop2Test, ShowsLevelPriceValueBarStarAndBadgeFromTheEconomy) {
    struct Case {
        std::uint32_t level;
        std::int32_t claimed;
        bool claimButton;
        double bar;
        const char* star;
        int badge;
    };
    // The bar is the part of the current twenty levels: 19 gives 19/20 = 0.95 and 45 gives 5/20 =
    // 0.25. The claim button shows while more twenties are reached than claimed: level 40 with 1
    // claim has 2 reached, level 45 with 2 claims has none left. The badge frame is claims + 1.
    const Case cases[] = {
        {0, 0, false, 0, "off", 1},    {1, 0, false, 0.05, "on", 1}, {19, 0, false, 0.95, "on", 1},
        {20, 0, true, 0, "on", 1},     {20, 1, false, 0, "on", 2},   {40, 1, true, 0, "on", 2},
        {45, 2, false, 0.25, "on", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " claimed " + std::to_string(c.claimed));
        open({{UM::TYPE_BALL1, c.level}}, 0);
        auto& claims = UM::data_lv20();
        // The list may be shorter than the type's index; taking the larger size grows it without
        // cutting off other types' claims.
        claims.resize(std::max<std::size_t>(claims.size(), UM::TYPE_BALL1 + 1));
        claims[UM::TYPE_BALL1] = c.claimed;
        auto r = row(0);
        // The claims were changed behind the row's back, so it has to be refreshed by hand.
        r->update();
        EXPECT_EQ(text(*r, "tf_level"), "Lv." + std::to_string(c.level));
        EXPECT_EQ(clip(*r, "mc_lv20_up")->visible(), c.claimButton);
        // The claim button takes the place of the picture, so just one of the two is visible.
        EXPECT_EQ(r->getChildByName("img")->visible(), !c.claimButton);
        auto bar = rt::findByPath(*r, "bar.mc");
        EXPECT_NEAR(bar->scaleX(), c.bar, 1e-9);
        EXPECT_EQ(clip(*r, "star")->currentFrameLabel(), c.star);
        EXPECT_EQ(clip(*r, "mc_lv20")->currentFrame(), c.badge);
        EXPECT_EQ(clip(*r, "img")->currentFrame(), static_cast<int>(UM::TYPE_BALL1) + 1);
        EXPECT_EQ(text(*r, "tf_value"),
                  SlotShop2::familyText(UM::TYPE_BALL1, UM::getValue(UM::TYPE_BALL1, c.level)));
        PopShop::pop()->remove();
        frames(1);
        relaunch();
    }
}

TEST_F(SlotShop2Test, LevelZeroOfTheFirstTypeShowsItsFirstValue) {
    open({}, 0);
    auto r = row(0);
    EXPECT_EQ(text(*r, "tf_level"), "Lv.0");
    // Level 0 shows an income of 0.1 rather than nothing, so a new player sees what the first
    // purchase brings.
    EXPECT_EQ(text(*r, "tf_value"), Localizing::get("SlotShop-ball", "0.1"));
}

TEST_F(SlotShop2Test, TheBuyButtonIsBrightOnlyWhenAffordable) {
    // Three lemons lie between the two prices, 2 and 4, so one button must be bright and the other
    // dim.
    open({{UM::TYPE_BALL1, 1}}, 3);
    advance(200ms);
    // sec1 costs 4: dim; ball1's next level costs 2: bright; the greyed row stays dim.
    EXPECT_DOUBLE_EQ(row(1)->getChildByName("btn")->alpha(), SlotShop2::DIM_ALPHA);
    EXPECT_DOUBLE_EQ(row(0)->getChildByName("btn")->alpha(), 1);
    // The lemons are set directly, without a purchase, so the rows have to notice by their own
    // poll; 1100 ms leave time for it.
    GoldManager::getInstance()->setGold(1e9);
    advance(1100ms);
    EXPECT_DOUBLE_EQ(row(1)->getChildByName("btn")->alpha(), 1);
    // The greyed row stays dim with any amount of money tried here, as it is not for sale yet.
    EXPECT_DOUBLE_EQ(row(2)->getChildByName("btn")->alpha(), SlotShop2::DIM_ALPHA);
}

TEST_F(SlotShop2Test, EachClaimDoublesOnceAndOpensItsOwnMilestone) {
    // Level 40 with nothing claimed leaves two milestones waiting, which must be claimed one by
    // one.
    open({{UM::TYPE_BALL1, 40}, {UM::TYPE_SEC1, 1}}, 0);
    auto r = row(0);
    const double before = UM::getValue(UM::TYPE_BALL1, 40);
    for (int claim = 1; claim <= 2; ++claim) {
        SCOPED_TRACE("claim " + std::to_string(claim));
        auto button = r->getChildByName("mc_lv20_up");
        ASSERT_TRUE(button->visible());
        const auto windows = Popup::getLength();
        click(*button);
        EXPECT_EQ(UM::getLv20(UM::TYPE_BALL1), claim);
        EXPECT_EQ(Popup::getLength(), windows + 1);
        // The newest window is last in the list.
        auto top = Popup::ar_pop().back();
        auto level = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*top, "mc.tf_level"));
        ASSERT_TRUE(level);
        // Each window names the milestone being claimed and not the current level: 20 for the
        // first claim, 40 for the second.
        EXPECT_EQ(level->text(), "Level " + std::to_string(20 * claim));
        // The wait lets the value text settle and takes the window past its first second, in which
        // it ignores taps.
        advance(1200ms);
        auto value = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*top, "mc.tf_value"));
        EXPECT_EQ(value->text(), SlotShop2::familyText(UM::TYPE_BALL1, UM::getValue(UM::TYPE_BALL1, 40)));
        click(*top);
        EXPECT_EQ(Popup::getLength(), windows);
    }
    EXPECT_GT(UM::getValue(UM::TYPE_BALL1, 40), before);
    EXPECT_FALSE(r->getChildByName("mc_lv20_up")->visible());
}

TEST_F(SlotShop2Test, TheMilestoneIgnoresEarlyTapsAndLeavesNothingBehindOnABackKey) {
    open({{UM::TYPE_BALL1, 20}}, 0);
    auto window = PopLv20::create(UM::TYPE_BALL1);
    ASSERT_TRUE(window);
    frames(2);
    // Only two frames have passed, so this tap must leave the window open.
    click(*window);
    EXPECT_TRUE(window->stage());
    // The back key closes the window even while taps are still ignored.
    BackManager::back();
    frames(1);
    EXPECT_FALSE(window->stage());
    // The taps it would have heard from its first second on are never wired.
    advance(1500ms);
    // `window` keeps the object alive off the stage, so its listeners can be counted. One wired
    // late would stay on a window that is no longer shown.
    EXPECT_EQ(window->listenerCount(rt::MouseEvent::CLICK), 0u);
    EXPECT_EQ(window->listenerCount(rt::Event::REMOVED_FROM_STAGE), 0u);
    // A window still open after its first second closes on a tap.
    auto late = PopLv20::create(UM::TYPE_BALL1);
    advance(1100ms);
    click(*late);
    EXPECT_FALSE(late->stage());
}

} // namespace
} // namespace game::testing
