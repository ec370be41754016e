/*
 * Drives the in-app shop against a billing double that records requests, checking prices, grants,
 * Korea mode and protection against granting twice. The fixture sets up the store catalogue, then
 * the stage and the save store. A test that needs other options assigns `adjust`, then calls
 * `restart()` and `prepare()` in that order. Some tests call `complete()` directly to check a
 * grant alone, while others go through `init()` and `purchase()` and call `settle()` before
 * reading the outcome.
 */
#include "game/utils/InAppUtil.h"

#include "game/FXGem.h"
#include "game/GoldManager.h"
#include "game/SaveRecord.h"
#include "game/shop/starterpack/StarterPackManager.h"
#include "game/utils/InAppString.h"
#include "game/utils/KoreaOffManager.h"
#include "runtime/Device.h"
#include "runtime/Settings.h"
#include "runtime/services/RecordingBilling.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {
namespace {

class InAppUtilTest : public ServiceFixture {
protected:
    void SetUp() override {
        // Assigned before the base SetUp so that the first runtime already sees this catalogue.
        // Assigning `adjust` again replaces the whole function, so a test that does so loses these
        // two products.
        adjust = [](rt::RuntimeOptions& options) {
            options.storeCatalogue = {
                {"example.quillfen.gem2", "500 gems", "4,99 €", "EUR", 4.99},
                {"example.quillfen.starterpack", "starter pack", "0,99 €", "EUR", 0.99},
            };
        };
        ServiceFixture::SetUp();
        prepare();
    }
    // Kept apart from SetUp because tests that restart have to repeat it.
    void prepare() {
        withStage();
        withSaveStore();
    }
    InAppUtil& store() { return *InAppUtil::getInstance(); }
    // The cast is unchecked, so it holds only while the fixture's runtime uses a RecordingBilling.
    rt::RecordingBilling& billing() {
        return static_cast<rt::RecordingBilling&>(*runtime().services().billing());
    }
    std::int32_t gems() { return GoldManager::getInstance()->gem(); }
    // Looks at the root's direct children and returns the first match, or null when no gem label
    // was added.
    std::shared_ptr<FXGem> floating() {
        for (const auto& child : Framework::current().root->children()) {
            if (auto label = std::dynamic_pointer_cast<FXGem>(child))
                return label;
        }
        return nullptr;
    }
};

TEST_F(InAppUtilTest, PricesAreTheDefaultsUntilTheStoreReportsItsOwn) {
    EXPECT_EQ(InAppString::getString(InAppUtil::TYPE_GEM500()), "$4.99");
    EXPECT_EQ(InAppString::getString(InAppUtil::TYPE_GEM6500()), "$49.99");
    EXPECT_EQ(InAppString::getString("example.other"), "");
    InAppString::setPrice(InAppUtil::TYPE_GEM500(), "4,99 €");
    EXPECT_EQ(InAppString::getString(InAppUtil::TYPE_GEM500()), "4,99 €");
    EXPECT_EQ(InAppString::getString(InAppUtil::TYPE_GEM100()), "$0.99");
}

TEST_F(InAppUtilTest, TheStarterPackEndsTheOfferAndGrantsItsGemsWithTwoSounds) {
    Framework::current().data->memoryLoad().isClear = 2;
    StarterPackManager::init();
    ASSERT_EQ(StarterPackManager::getTimeLeft(), StarterPackManager::LIMIT_TIME);
    int changes = 0;
    StarterPackManager::dispatcher()->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    // Taken after the setup so the check measures the grant alone, whatever the starting balance.
    const auto before = gems();

    store().complete(InAppUtil::TYPE_STARTERPACK1());
    const SaveRecord& record = Framework::current().data->memoryLoad();
    EXPECT_EQ(record.count_starter_pack, 1);
    EXPECT_EQ(record.time_starter_pack, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(gems(), before + 1200);
    const auto label = floating();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->value(), 1200);
    EXPECT_EQ(label->scaleX(), 2);
    EXPECT_EQ(played("sound_cashreg"), 2u);
    EXPECT_EQ(logged("shop-purchase_starterpack1"), 1u);
}

// Two calls give two sounds, one per call, whereas the starter pack gives two for a single call.
TEST_F(InAppUtilTest, AnIdOutsideTheCatalogueOnlyPlaysTheSound) {
    const auto before = gems();
    store().complete("example.unknown");
    store().complete("");
    EXPECT_EQ(gems(), before);
    EXPECT_FALSE(floating());
    EXPECT_EQ(played("sound_cashreg"), 2u);
}

TEST_F(InAppUtilTest, AProductTheSettingsLeaveEmptyIsNeverGranted) {
    adjust = [](rt::RuntimeOptions& options) { options.settingOverrides = {"PRODUCT_GEM1="}; };
    restart();
    prepare();
    // The product id now equals the argument passed below, so a plain comparison of ids would
    // match and grant gems.
    ASSERT_EQ(InAppUtil::TYPE_GEM100(), "");
    store().complete("");
    EXPECT_EQ(gems(), 0);
}

TEST_F(InAppUtilTest, KoreaModeFollowsTheDeviceLanguageAndTheStoresCurrency) {
    EXPECT_FALSE(KoreaOffManager::isKorea());
    runtime().device().setLanguage("KO");
    EXPECT_TRUE(KoreaOffManager::isKorea()) << "before any store answer";
    runtime().device().setLanguage("en");
    EXPECT_FALSE(KoreaOffManager::isKorea());

    adjust = [](rt::RuntimeOptions& options) {
        options.storeCatalogue = {{"example.quillfen.gem1", "100 gems", "₩1,200", "KRW", 1200}};
    };
    restart();
    prepare();
    // The currency is known only once the store has answered, hence `init()` and `settle()` before
    // the check.
    store().init();
    settle();
    EXPECT_TRUE(KoreaOffManager::isKorea());
    EXPECT_EQ(InAppString::getString(InAppUtil::TYPE_GEM100()), "₩1,200");
    store().purchase(InAppUtil::TYPE_GEM100());
    EXPECT_TRUE(billing().purchases().empty()) << "nothing is sold in Korea mode";
}

TEST_F(InAppUtilTest, TheBindingAsksForTheCatalogueAndGrantsEachPurchaseOnce) {
    store().init();
    settle();
    ASSERT_EQ(billing().connects().size(), 1u);
    // Six ids are requested although the catalogue holds two, so unanswered products keep their
    // default price.
    EXPECT_EQ(billing().connects()[0].size(), 6u);
    EXPECT_EQ(InAppString::getString(InAppUtil::TYPE_GEM500()), "4,99 €");
    EXPECT_EQ(InAppString::getString(InAppUtil::TYPE_GEM100()), "$0.99") << "not priced by the store";

    store().purchase(InAppUtil::TYPE_GEM500());
    EXPECT_EQ(billing().purchases(), std::vector<std::string>{InAppUtil::TYPE_GEM500()});
    billing().completePurchase();
    settle();
    EXPECT_EQ(gems(), 500);
    EXPECT_TRUE(billing().unfinished().empty()) << "finished after the grant";

    // A cancelled purchase must leave the balance at 500, not raise it to 1000.
    store().purchase(InAppUtil::TYPE_GEM500());
    billing().cancelPurchase();
    settle();
    EXPECT_EQ(gems(), 500);

    // Writes the save before the restart, so the 500 gems are there to compare; a repeated grant
    // would show 1000.
    Framework::current().data->flushPending();
    restart();
    prepare();
    store().init();
    settle();
    EXPECT_EQ(gems(), 500) << "a finished purchase is not granted again";
}

} // namespace
} // namespace game::testing
