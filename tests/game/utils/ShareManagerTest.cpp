/*
 * Drives ShareManager against a recording share sheet and checks the text, the picture and the
 * moment a share counts as finished. The fixture prepares a stage, a scene and the language file
 * for a given device maker, then counts COMPLETE events from the manager's dispatcher. Tests call
 * share() and play the user's part through the sheet with cancel, close or complete. Which of
 * these finishes a share depends on the maker string.
 */
#include "game/utils/ShareManager.h"

#include "game/framework/GameScene.h"
#include "game/utils/Localizing.h"
#include "runtime/BitmapData.h"
#include "runtime/Device.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Settings.h"
#include "runtime/services/RecordingShareSheet.h"
#include "tests/game/ServiceFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

class ShareManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        prepare("Apple iOS");
    }
    // The maker is set before the stage is built. Each run needs this whole setup, so a test that
    // restarts calls it again to have a scene name, texts and a listener for finished_.
    void prepare(const std::string& maker) {
        runtime().device().setManufacturer(maker);
        withStage();
        Framework::current().scene = std::make_shared<GameScene>();
        Framework::current().scene->scene = "game";
        Localizing::init(std::filesystem::path(QUILLFEN_ASSET_DIR) / "lang" / "local.xml");
        settle();
        ShareManager::dispatcher()->addEventListener(rt::Event::COMPLETE,
                                                     [this](rt::Event&) { ++finished_; });
    }
    // The cast is unchecked, so it holds only while the fixture installs a RecordingShareSheet as
    // the share service.
    rt::RecordingShareSheet& sheet() {
        return static_cast<rt::RecordingShareSheet&>(*runtime().services().share());
    }

    int finished_ = 0;
};

TEST_F(ShareManagerTest, TheTextNamesTheGameAndItsLinkInTheFirstSharesLanguage) {
    ShareManager::share();
    // Built before the switch to ES, so the second comparison proves that the text keeps the
    // language of the first share.
    const std::string expected = "App \"Quillfen\"\n" + Localizing::get(ShareManager::TEXT_KEY) +
                                 "#quillfen\n" + runtime().settings().getString("SERVER_BASE_URL") + "/doraz";
    ASSERT_FALSE(Localizing::get(ShareManager::TEXT_KEY).empty());
    ASSERT_EQ(sheet().shares().size(), 1u);
    EXPECT_EQ(sheet().shares()[0].text, expected);
    Localizing::setMode(Localizing::ES);
    ShareManager::share();
    EXPECT_EQ(sheet().shares()[1].text, expected);
}

TEST_F(ShareManagerTest, EveryFrameIsSharedOnceBeforeTheShuffledOrderRepeats) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 8; ++i) {
        ShareManager::share();
        pixels.push_back(sheet().shares().back().firstPixel);
    }
    // Shares 1 to 4 must show four distinct pictures, told apart by their first pixel. Shares 5 to
    // 8 must then repeat the same sequence, so the order is shuffled once and not again for each
    // round.
    const std::set<std::uint32_t> firstRound(pixels.begin(), pixels.begin() + 4);
    EXPECT_EQ(firstRound.size(), 4u) << "four different pictures";
    EXPECT_EQ(std::vector<std::uint32_t>(pixels.begin(), pixels.begin() + 4),
              std::vector<std::uint32_t>(pixels.begin() + 4, pixels.end()));
    EXPECT_EQ(ShareManager::count(), 8);
    EXPECT_EQ(sheet().shares()[0].pictureWidth, ShareManager::share_bd()->width());
}

TEST_F(ShareManagerTest, OnIOSOnlyACompletedShareCounts) {
    ShareManager::share();
    sheet().cancel();
    sheet().close();
    EXPECT_EQ(finished_, 0);
    sheet().complete();
    EXPECT_EQ(finished_, 1);
    auto analytics = std::dynamic_pointer_cast<rt::RecordingAnalytics>(runtime().services().analytics());
    ASSERT_EQ(analytics->events().size(), 1u);
    // The cancelled and closed attempts left no event behind, and the logged scene is the name
    // that prepare() gave.
    EXPECT_EQ(analytics->events()[0], (rt::AnalyticsEvent{"share-complete", {{"scene", "game"}}}));
}

TEST_F(ShareManagerTest, OnAndroidAClosedSheetCountsAsAShare) {
    restart();
    prepare("Android Linux");
    ShareManager::share();
    // The reverse of iOS: completing does nothing here, and the close that follows is what counts,
    // so the share is logged once.
    sheet().complete();
    EXPECT_EQ(finished_, 0);
    sheet().close();
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(logged("share-complete"), 1u);
}

TEST_F(ShareManagerTest, WithoutAShareSheetNothingHappens) {
    sheet().setSupported(false);
    ShareManager::share();
    EXPECT_TRUE(sheet().shares().empty());
    EXPECT_TRUE(ShareManager::share_msg().empty());
}

} // namespace
} // namespace game::testing
