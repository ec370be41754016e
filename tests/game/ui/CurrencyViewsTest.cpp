// The windows' currency displays follow the currencies from the progress stage at which each
// currency matters, and the lemon display copies the main counter.
#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/ui/ViewGem.h"
#include "game/ui/ViewGold.h"
#include "game/ui/ViewKey.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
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

// Each test starts a game, builds its displays through LinkageManager and adds them to the root
// before changing the currency, so the text it checks is one the display had to pick up by itself.
class CurrencyViewsTest : public PlayFixture {
protected:
    // A missing path or a child that is not a TextField yields a marker text, so a check against a
    // number fails with a readable message instead of a null access.
    std::string text(const rt::DisplayObjectContainer& view, const char* name) {
        auto f = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(view, name));
        return f ? f->text() : "<none>";
    }
};

TEST_F(CurrencyViewsTest, GemsShowFromStageTwoAndKeysFromStageFour) {
    struct Case {
        int stage;
        bool gems;
        bool keys;
    };
    // Stages 1 and 2 lie on either side of the gem limit, and stage 2 shows gems without keys,
    // which keeps the two limits apart.
    const Case cases[] = {
        {0, false, false}, {1, false, false}, {2, true, false}, {4, true, true}, {5, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        startGame(c.stage);
        auto gem = std::dynamic_pointer_cast<ViewGem>(LinkageManager::getDisplayObject("Res_viewGem"));
        auto key = std::dynamic_pointer_cast<ViewKey>(LinkageManager::getDisplayObject("Shop_viewKey"));
        ASSERT_TRUE(gem && key);
        Framework::current().root->addChild(gem);
        Framework::current().root->addChild(key);
        // Both displays call their field tf_key, so two different amounts reveal a display that
        // follows the wrong currency.
        GoldManager::getInstance()->setGem(37);
        GoldManager::getInstance()->setKey(12);
        EXPECT_EQ(gem->visible(), c.gems);
        EXPECT_EQ(key->visible(), c.keys);
        if (c.gems) {
            EXPECT_EQ(text(*gem, "tf_key"), "37");
        }
        if (c.keys) {
            EXPECT_EQ(text(*key, "tf_key"), "12");
        }
        // The HUD's key button carries the same display.
        auto hud = std::dynamic_pointer_cast<ViewKey>(at("btns.btn_key.viewKey"));
        ASSERT_TRUE(hud);
        if (c.keys) {
            EXPECT_EQ(text(*hud, "tf_key"), "12");
        }
        relaunch();
    }
}

TEST_F(CurrencyViewsTest, TheLemonDisplayCopiesTheCounterAndLosesItsPlusWithoutIncome) {
    startGame(ClearStage::IDLE, {{UpgradeManager::TYPE_BALL1, 1}}, 0);
    auto gold = std::dynamic_pointer_cast<ViewGold>(LinkageManager::getDisplayObject("Res_viewGold"));
    ASSERT_TRUE(gold);
    Framework::current().root->addChild(gold);
    GoldManager::getInstance()->setGold(1234);
    advance(1500ms);
    // Compared with the main counter's own text rather than a fixed string, so the test holds
    // whatever short form the counter uses for 1234.
    EXPECT_EQ(text(*gold, "tf_gold"), text(main(), "tf_gold_short"));
    EXPECT_EQ(text(*gold, "tf_sec_value2"), text(main(), "tf_sec_value"));
    EXPECT_TRUE(gold->getChildByName("btn_purchase")->visible());
    // The plus is still there after 1.5 s and goes at this explicit update; a first level of
    // TYPE_SEC1 afterwards does not bring it back.
    gold->update();
    EXPECT_FALSE(gold->getChildByName("btn_purchase")->visible());
    UpgradeManager::data().setLevel(UpgradeManager::TYPE_SEC1, 1);
    gold->update();
    EXPECT_FALSE(gold->getChildByName("btn_purchase")->visible());
}

} // namespace
} // namespace game::testing
