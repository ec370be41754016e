/*
 * Checks how the three income texts of the main stage follow the upgrade levels. The fixture puts
 * the text fields on a fresh root with a marker text, so a test can tell a field that was
 * rewritten from one left alone. Two tests call the refresh directly; the last one buys upgrades
 * and moves the virtual clock, so the refresh comes from the delayed write instead.
 */
#include "game/framework/Framework.h"
#include "game/utils/Localizing.h"
#include "runtime/MovieClip.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"
#include "tests/game/upgrade/UpgradeFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace game {
namespace {

using namespace std::chrono_literals;
using UM = UpgradeManager;

/// The main stage with its three income texts, and the English texts they are made of.
class UpgradeIncomeText : public testing::UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        Framework::current().root = std::make_shared<rt::MovieClip>();
        for (const char* name : {"tf_ball_value", "tf_sec_value", "tf_quality_value"}) {
            auto field = std::make_shared<rt::TextField>();
            field->setName(name);
            field->setText("before");
            Framework::current().root->addChild(field);
            fields_[name] = field;
        }
        Localizing::init(std::filesystem::path(QUILLFEN_TEST_DATA) / "upgrade" / "income_texts.xml");
        // Runs the tasks already due at the present virtual time; the clock itself does not move,
        // so the tests start from an unchanged time.
        rt::Runtime::current().scheduler().runDue(rt::Runtime::current().clock().runTime());
    }
    void TearDown() override { UpgradeFixture::TearDown(); }

    rt::TextField& field(const std::string& name) { return *fields_.at(name); }

    std::map<std::string, std::shared_ptr<rt::TextField>> fields_;
};

// No stage is set here. An owned level alone must change neither the text nor the visibility.
TEST_F(UpgradeIncomeText, NothingChangesAtStageZero) {
    setLevel(UM::TYPE_BALL1, 1);
    UM::updateSec();
    for (const auto& [name, f] : fields_) {
        EXPECT_EQ(f->text(), "before") << name;
        EXPECT_TRUE(f->visible()) << name;
    }
}

// A family without a level has its field hidden, and the field comes back at the first refresh
// after a level is gained.
TEST_F(UpgradeIncomeText, OwnedFamiliesShowTheirShortTotals) {
    setStage(2);
    setLevel(UM::TYPE_BALL1, 1);
    UM::updateSec();
    EXPECT_TRUE(field("tf_ball_value").visible());
    EXPECT_EQ(field("tf_ball_value").text(), "+0.20 Doraz/Click");
    EXPECT_FALSE(field("tf_sec_value").visible());
    EXPECT_FALSE(field("tf_quality_value").visible());

    setLevel(UM::TYPE_SEC1, 1);
    setLevel(UM::TYPE_SEC3, 1);
    setLevel(UM::TYPE_QUALITY1, 1);
    gameData().hunger = 100;
    gameData().clean = 100;
    UM::updateSec();
    EXPECT_EQ(field("tf_sec_value").text(), "+2.10a Doraz/Second");
    EXPECT_EQ(field("tf_quality_value").text(), "+50 Doraz") << "the per-can text shows the premium can";
    EXPECT_TRUE(field("tf_quality_value").visible());
}

// The delay counts from the first purchase and later ones do not extend it: purchases at 0, 100
// and 200 ms, nothing at 499 ms, the refresh at 500 ms.
TEST_F(UpgradeIncomeText, TheDebouncedWriteRefreshesThemOnce) {
    setStage(2);
    gold().setGold(100);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_BALL1));
    advance(100ms);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_SEC1));
    advance(100ms);
    ASSERT_TRUE(UM::upgrade(UM::TYPE_SEC1));
    advance(299ms);
    EXPECT_EQ(field("tf_sec_value").text(), "before");

    advance(1ms);
    EXPECT_EQ(field("tf_sec_value").text(), "+2 Doraz/Second");
    EXPECT_EQ(field("tf_ball_value").text(), "+0.20 Doraz/Click");

    // A new marker shows that no second refresh is left over from the later two purchases.
    field("tf_sec_value").setText("after");
    advance(2s);
    EXPECT_EQ(field("tf_sec_value").text(), "after");
}

} // namespace
} // namespace game
