// The upgrade shop's art as the code reads it: every window, row, display and label loads
// without a problem and holds the named instances, frames and labels its class looks up.
#include "game/framework/Framework.h"
#include "game/framework/GameClasses.h"
#include "game/utils/GameAssets.h"
#include "game/utils/LinkageManager.h"
#include "runtime/DisplayPath.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "tests/runtime/TestRuntime.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// Fixture that loads the generated art into a fresh symbol library with the game's classes
// registered. No game is started, so a failure points at the art or the class registration rather
// than at play.
class ShopArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses(*library);
        library->setRoot("generated", GameAssets::generated());
        library->load(GameAssets::file("library"));
        LinkageManager::setLibrary(library);
    }

    // Joined into one string so that comparing with "" prints all the problems in the failure
    // message.
    std::string problems() const {
        std::string all;
        for (const auto& p : library->problems())
            all += p + "\n";
        return all;
    }

    // Members are built from top to bottom and destroyed in reverse, so the runtime exists before
    // the Framework and outlives it.
    rt::testing::TestRuntime runtime;
    // The classes keep their shared state in the run; no game runs, but a run must exist.
    Framework run;
    std::shared_ptr<rt::SymbolLibrary> library = std::make_shared<rt::SymbolLibrary>();
};

TEST_F(ShopArtTest, EverySymbolHoldsTheInstancesItsClassLooksUp) {
    struct Symbol {
        const char* linkage;
        int frame;
        std::vector<const char*> paths;
    };
    // Paths with dots go through nested children. A symbol may appear once per frame because its
    // children can differ: frame 1 of Res_pop_helpUpgrade needs viewGold.btn_purchase, while frame
    // 3 is not asked for it. An empty list only checks that the symbol can be created as a
    // container.
    const Symbol symbols[] = {
        {"Res_pop_shop",
         1,
         {"list", "list.mc_new", "mc_rect", "btn_close", "viewGold", "viewGold.tf_gold",
          "viewGold.tf_gold_sub", "viewGold.tf_sec_value2", "viewGold.btn_purchase", "viewKey",
          "viewKey.tf_key", "fx", "viewLevel", "viewLevel.tf_star"}},
        {"Res_slotShop2",
         1,
         {"img", "icon", "tf_level", "tf_pay", "tf_value", "tf_value_up", "bar", "bar.mc", "star",
          "star.tf_num", "mc_lv20", "mc_lv20_up", "btn", "btn_ad"}},
        {"Res_pop_helpUpgrade", 1, {"tf_value", "btn_close", "tutori", "viewGold", "viewGold.btn_purchase"}},
        {"Res_pop_helpUpgrade", 3, {"tf_value", "btn_close", "tutori", "viewGold"}},
        {"Res_pop_lv20", 1, {"mc", "mc.img", "mc.tf_level", "mc.mc_lv20", "mc.tf_value"}},
        {"Res_pop_shop_lv20", 1, {"bar"}},
        {"Res_pop_shop_lv20", 2, {"bar"}},
        {"Res_viewGem", 1, {"tf_key"}},
        {"Res_fx_upgrade_complete", 1, {}},
        {"Res_fx_not_enough", 1, {}},
        {"Res_fx_not_enough_gem", 1, {}},
        {"Res_fx_not_enough_keys", 1, {}},
    };
    for (const auto& s : symbols) {
        auto object =
            std::dynamic_pointer_cast<rt::DisplayObjectContainer>(library->createDisplayObject(s.linkage));
        ASSERT_TRUE(object) << s.linkage;
        // Only a MovieClip has frames to go to; other containers are searched as created. The jump
        // comes before the lookups because it decides which children are present.
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(object))
            clip->gotoAndStop(s.frame);
        for (const char* path : s.paths)
            EXPECT_TRUE(rt::findByPath(*object, path)) << s.linkage << " frame " << s.frame << ": " << path;
    }
    // Checked after the loop, so that problems met while creating the symbols count along with
    // those from loading.
    EXPECT_EQ(problems(), "");
}

TEST_F(ShopArtTest, ClipsHaveTheFramesAndLabelsTheRowsAndWindowsGoTo) {
    auto row =
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(library->createDisplayObject("Res_slotShop2"));
    ASSERT_TRUE(row);
    auto star = std::dynamic_pointer_cast<rt::MovieClip>(rt::findByPath(*row, "star"));
    ASSERT_TRUE(star);
    EXPECT_EQ(star->totalFrames(), 124);
    const auto& labels = star->labels();
    // A missing label gives -1, which cannot be mistaken for a frame since frames count from 1.
    const auto at = [&](const char* name) {
        auto it = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.name == name; });
        return it == labels.end() ? -1 : it->frame;
    };
    // The two labels mark the ends of the clip: "off" is its first frame and "on" its last, 124.
    EXPECT_EQ(at("off"), 1);
    EXPECT_EQ(at("on"), 124);
    // One picture per type number, the same frames as the gauge's.
    auto img = std::dynamic_pointer_cast<rt::MovieClip>(rt::findByPath(*row, "img"));
    ASSERT_TRUE(img);
    // The rows go to frame type + 1, so 46 frames serve the type numbers 0 to 45.
    EXPECT_EQ(img->totalFrames(), 46);
    auto badge = std::dynamic_pointer_cast<rt::MovieClip>(rt::findByPath(*row, "mc_lv20"));
    ASSERT_TRUE(badge);
    EXPECT_GE(badge->totalFrames(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::MovieClip>(rt::findByPath(*row, "mc_lv20_up")));

    auto card = library->createClip("Res_pop_helpUpgrade");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->totalFrames(), 3);
    auto hint = library->createClip("Res_pop_shop_lv20");
    ASSERT_TRUE(hint);
    // The first frame is the hint as it opens, the second the one it shows after a tap.
    EXPECT_EQ(hint->totalFrames(), 2);
}

} // namespace
} // namespace game
