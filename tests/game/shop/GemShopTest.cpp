/*
 * Buys from the gem shop and the starter pack window in a running game and checks gems, lemons,
 * upgrade levels and log entries. Boosts and the key bonus row are paid at once from the gems held
 * by GoldManager. Packs take another path: a press sends a request to the recording billing
 * service, and the gems arrive after completePurchase() and a few frames. Each test starts a game
 * first, then opens the window it needs.
 */
#include "game/GoldManager.h"
#include "game/shop/PopPurchase.h"
#include "game/shop/SlotShopItem.h"
#include "game/shop/starterpack/PopStarterPack.h"
#include "game/shop/starterpack/StarterPackManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/InAppUtil.h"
#include "runtime/DisplayPath.h"
#include "runtime/Settings.h"
#include "runtime/TextField.h"
#include "runtime/services/RecordingBilling.h"
#include "tests/game/framework/PlayFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game::testing {
namespace {

class GemShopTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The store's ids are settings; the test runtime starts without the shipped ones.
        for (const char* name : {"PRODUCT_GEM1", "PRODUCT_GEM2", "PRODUCT_GEM3", "PRODUCT_GEM4",
                                 "PRODUCT_GEM5", "PRODUCT_STARTER_PACK"})
            runtime().settings().set(name, std::string("test.") + name);
    }
    GoldManager& gold() { return *GoldManager::getInstance(); }
    // The cast is unchecked, so it relies on the test runtime having a RecordingBilling as its
    // billing service.
    rt::RecordingBilling& billing() {
        return static_cast<rt::RecordingBilling&>(*runtime().services().billing());
    }
    std::shared_ptr<PopPurchase> open() {
        auto shop = PopPurchase::create();
        EXPECT_TRUE(shop);
        frames(1);
        return shop;
    }
    // Takes a path relative to the shop and puts the shop's linkage name in front, for example
    // "list.btn4".
    std::shared_ptr<rt::DisplayObject> part(const std::string& path) {
        return at(PopPurchase::LINKAGE + ("." + path));
    }
};

TEST_F(GemShopTest, TheBoostsTakeTheirGemsAndPayTheirLemons) {
    startGame(4, {{UpgradeManager::TYPE_SEC1, 2}}, 1000);
    auto shop = open();
    const double sec = UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1);
    // With a total of 0 the later checks for 2 and 4 times the value would pass even if the boost
    // added nothing.
    ASSERT_GT(sec, 0);
    // Enough for all four purchases: 100 for the first boost, twice 100 for the second and 200 for
    // the third leave 500.
    gold().setGem(1000);

    EXPECT_TRUE(shop->buyBoost(1));
    EXPECT_EQ(gold().gem(), 900);
    EXPECT_EQ(lemons(), 2000) << "double lemons";

    EXPECT_TRUE(shop->buyBoost(2));
    EXPECT_EQ(UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1), 2 * sec);
    EXPECT_TRUE(shop->buyBoost(2));
    EXPECT_EQ(UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1), 4 * sec)
        << "the second purchase adds a total that includes the first";
    EXPECT_EQ(gold().gem(), 700);

    // Read after both doublings, so the blast is expected to pay at the raised rate of 4 * sec. No
    // frames are run before the check, which keeps ordinary earnings out of the sum.
    const double before = lemons();
    EXPECT_TRUE(shop->buyBoost(3));
    EXPECT_EQ(lemons(), before + 4 * sec * PopPurchase::BLAST_SECONDS);
    EXPECT_EQ(gold().gem(), 500);
    EXPECT_EQ(logged("shop-purchase_double_cans"), 1u);
    EXPECT_EQ(logged("shop-purchase_double_earnings"), 2u);
    EXPECT_EQ(logged("shop-purchase_can_blast"), 1u);
}

TEST_F(GemShopTest, TooFewGemsChangeNothingAndShowTheRefusal) {
    startGame(4, {}, 0);
    auto shop = open();
    // 150 lies between the two prices used here: too little for boost 3 at 200, enough for boost 1
    // at 100, which later leaves 50.
    gold().setGem(150);
    // Sounds and children are counted before the attempt, so the checks measure only what the
    // refusal adds.
    const auto cannot = played("sound_cannot");
    const int parts = shop->numChildren();
    EXPECT_FALSE(shop->buyBoost(3));
    EXPECT_EQ(gold().gem(), 150);
    EXPECT_EQ(played("sound_cannot"), cannot + 1);
    EXPECT_EQ(shop->numChildren(), parts + 1) << "the rising label";
    advance(std::chrono::milliseconds(600));
    EXPECT_EQ(shop->numChildren(), parts) << "gone at the end of its rise";

    // Double lemons with none held still costs its gems and adds nothing.
    EXPECT_TRUE(shop->buyBoost(1));
    EXPECT_EQ(gold().gem(), 50);
    EXPECT_EQ(lemons(), 0);
}

TEST_F(GemShopTest, APackPressBuysThroughTheStoreAndRestsAllFivePacks) {
    startGame(4);
    open();
    // btn4 to btn8 are the five packs, and btn4 is the one that asks for the 100 gem product.
    tap("Res_pop_purchase.list.btn4");
    EXPECT_EQ(billing().purchases(), std::vector<std::string>{InAppUtil::TYPE_GEM100()});
    for (int k = 4; k <= 8; ++k)
        EXPECT_FALSE(part("list.btn" + std::to_string(k))->mouseEnabled()) << k;
    // A different pack from the one just bought, which shows that one purchase rests the whole
    // group and not just its own button.
    tap("Res_pop_purchase.list.btn5");
    EXPECT_EQ(billing().purchases().size(), 1u) << "resting";
    billing().completePurchase();
    frames(2);
    EXPECT_EQ(gold().gem(), 100) << "the gems arrive with the store's completion";
    advance(PopPurchase::PACK_REST);
    for (int k = 4; k <= 8; ++k)
        EXPECT_TRUE(part("list.btn" + std::to_string(k))->mouseEnabled()) << k;
}

TEST_F(GemShopTest, TheKeyBonusRowBuysOnAClickButNotAtTheEndOfADrag) {
    startGame(4);
    open();
    auto row = std::dynamic_pointer_cast<SlotShopItem>(part("list.slotKey"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type(), UpgradeManager::TYPE_SUPER_KEY);
    // Each of the first two levels costs 500, so the balance goes 1200, 700, 200 and the third tap
    // is refused.
    gold().setGem(1200);
    auto button = part("list.slotKey.btn");
    const auto b = button->getBounds(nullptr);
    const double x = b.x + b.width / 2;
    const double y = b.y + b.height / 2;

    // The press starts 30 px to the left and the release lands on the button's centre. Without the
    // drag check, that release could count as a click on the button.
    host().input().pointerDown(x - 30, y);
    host().input().pointerMove(x, y);
    host().input().pointerUp(x, y);
    EXPECT_EQ(UpgradeManager::getLevel(UpgradeManager::TYPE_SUPER_KEY), 0) << "a drag of 30 px buys nothing";

    tap(*button);
    EXPECT_EQ(UpgradeManager::getLevel(UpgradeManager::TYPE_SUPER_KEY), 1);
    EXPECT_EQ(gold().gem(), 700);
    EXPECT_EQ(std::static_pointer_cast<rt::TextField>(part("list.slotKey.tf_value"))->text(), "10%");
    tap(*button);
    // Counted after the second purchase, so the one extra sound belongs to the third tap.
    const auto cannot = played("sound_cannot");
    tap(*button);
    EXPECT_EQ(UpgradeManager::getLevel(UpgradeManager::TYPE_SUPER_KEY), 2) << "200 gems are too few";
    EXPECT_EQ(played("sound_cannot"), cannot + 1);
}

TEST_F(GemShopTest, TheShopIsMadeAfreshAfterEachClose) {
    startGame(4);
    auto first = open();
    EXPECT_EQ(PopPurchase::getInstance(), first);
    tap("Res_pop_purchase.btn_close");
    EXPECT_FALSE(first->stage());
    // `first` still owns the closed shop, so a new shop cannot get the same address and the
    // pointer comparison is reliable.
    EXPECT_NE(PopPurchase::getInstance(), first);
}

TEST_F(GemShopTest, TheStarterPackWindowCountsDownBuysOnceAndClosesAtTheOfferEnd) {
    startGame(4);
    // PopStarterPack::create() returns nothing once the offer has run out, so the test needs time
    // on the offer at the start.
    ASSERT_GT(StarterPackManager::getTimeLeft(), 0);
    auto window = PopStarterPack::create();
    ASSERT_TRUE(window);
    auto text = [&] {
        return std::static_pointer_cast<rt::TextField>(at("Res_pop_starterpack.tf_time"))->text();
    };
    // rfind() with position 0 can match only at the very start, so this checks the prefix and
    // leaves the changing time open.
    EXPECT_EQ(text().rfind("OFFER ENDS IN: ", 0), 0u);
    tap("Res_pop_starterpack.btn_purchase");
    // The second tap comes while the first request is still waiting for the store, and must not
    // send another.
    tap("Res_pop_starterpack.btn_purchase");
    EXPECT_EQ(billing().purchases(), std::vector<std::string>{InAppUtil::TYPE_STARTERPACK1()})
        << "one request";
    // Completion has three effects, checked below: the offer's time drops to 0, the window closes
    // because of that, and the gems are paid.
    billing().completePurchase();
    frames(2);
    EXPECT_EQ(StarterPackManager::getTimeLeft(), 0);
    EXPECT_FALSE(window->stage()) << "the offer's end closes the window";
    EXPECT_EQ(gold().gem(), 1200);
    EXPECT_FALSE(PopStarterPack::create()) << "no window without time left";
}

} // namespace
} // namespace game::testing
