/*
 * Checks the lemons-per-second readout: it shows a waiting text until lemons have come in, then
 * the formatted mean. The mean is read through the static ViewerCps::sampler(), so it carries on
 * when the game and its display are removed and built again.
 */
#include "game/ui/ViewerCps.h"

#include "game/ClearStage.h"
#include "game/MarkFlag.h"
#include "game/framework/GameData.h"
#include "game/framework/GameUI.h"
#include "game/ui/CpsSampler.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "runtime/TextField.h"
#include "tests/game/framework/PlayFixture.h"

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class ViewerCpsTest : public PlayFixture {
protected:
    std::string shown() {
        auto field = std::dynamic_pointer_cast<rt::TextField>(at("viewerCps.tf_cps"));
        return field ? field->text() : "<none>";
    }
};

TEST_F(ViewerCpsTest, WaitsForARiseThenShowsTheMeanGainAndKeepsItInTheNextGame) {
    toTitle();
    Framework::current().data->saveEnable(MarkFlag::FIRST_PREMIUM);
    startGame(ClearStage::IDLE, {}, 100);
    advance(GameUI::SET_UP_DELAY);
    EXPECT_EQ(shown(), ViewerCps::WAITING);
    // Lemons from any source count; samples come about once a second.
    for (int i = 0; i < 4; ++i) {
        GoldManager::getInstance()->addGold(50);
        // Just over a second, so that each addition can fall into a sample of its own.
        advance(milliseconds{1'100});
    }
    const double cps = ViewerCps::sampler().cps();
    ASSERT_GT(cps, 0);
    EXPECT_EQ(shown(), Localizing::get(ViewerCps::TEXT_KEY, StringUtil::numberShotString(cps)));
    EXPECT_FALSE(at("viewerCps")->mouseEnabled());

    // A display made anew goes on with the same average.
    logic().removeGame();
    Framework::current().scene->goTitle();
    // Starts with the lemons already held, so that the new game itself does not look like a gain
    // or a loss to the average.
    startGame(ClearStage::IDLE, {}, GoldManager::getInstance()->gold());
    advance(GameUI::SET_UP_DELAY);
    EXPECT_EQ(shown(), Localizing::get(ViewerCps::TEXT_KEY, StringUtil::numberShotString(cps)));
}

} // namespace
} // namespace game::testing
