// The shop's and the HUD's income texts fit their boxes in every language, with the longest
// amount the short form writes, at a size still easy to read.
#include "game/ClearStage.h"
#include "game/framework/Framework.h"
#include "game/shop/SlotShop2.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/TextFit.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {
namespace {

using UM = UpgradeManager;

class ShopTextFitTest : public PlayFixture {};

TEST_F(ShopTextFitTest, FamilyTextsFitRowsAndHudInEveryLanguage) {
    // One type of each family is owned, so the HUD has an income of each kind to show.
    startGame(ClearStage::IDLE, {{UM::TYPE_BALL1, 1}, {UM::TYPE_SEC1, 1}, {UM::TYPE_QUALITY1, 1}});
    const char* languages[] = {"en", "es", "pt", "fr", "zh-cn", "ru", "ko",
                               "ja", "pl", "th", "id", "gr",    "tr"};
    const std::uint32_t families[] = {UM::TYPE_BALL1, UM::TYPE_SEC1, UM::TYPE_QUALITY1};
    // Runs parallel to `families`: the same index must name the HUD field of the same family.
    const char* hud[] = {"tf_ball_value", "tf_sec_value", "tf_quality_value"};
    for (const char* language : languages) {
        Localizing::setMode(language);
        // A new row is made after each language change, while the HUD fields belong to the running
        // game and are reused.
        auto row = std::dynamic_pointer_cast<SlotShop2>(LinkageManager::getDisplayObject(SlotShop2::LINKAGE));
        ASSERT_TRUE(row);
        for (int f = 0; f < 3; ++f) {
            const std::string text = Localizing::get(SlotShop2::familyKey(families[f]), "999.99z");
            SCOPED_TRACE(std::string(language) + ": " + text);
            for (auto field : {std::dynamic_pointer_cast<rt::TextField>(row->getChildByName("tf_value")),
                               std::dynamic_pointer_cast<rt::TextField>(at(hud[f]))}) {
                ASSERT_TRUE(field);
                TextFit::setText(*field, text);
                // The field keeps a gutter on both sides, so the room for text is the box less two
                // gutters, in width as in height.
                EXPECT_LE(field->textWidth(), field->boxWidth() - 2 * rt::TextField::GUTTER);
                EXPECT_LE(field->textHeight(), field->boxHeight() - 2 * rt::TextField::GUTTER);
                // TextFit may shrink the font to make a text fit. This lower limit stops a long
                // translation from passing by becoming too small to read.
                EXPECT_GE(*field->getTextFormat().size, 11);
            }
        }
    }
}

} // namespace
} // namespace game::testing
