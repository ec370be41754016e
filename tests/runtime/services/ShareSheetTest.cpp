/*
 * Exercises two share sheets: one that writes each share to a folder and one that records shares
 * in memory. Both report through the same four events, which the fixture logs in order of arrival.
 * The desktop sheet reports only once the scheduler moves on, so its tests advance virtual time
 * before they read the log; the recording sheet reports as soon as the test calls it.
 */
#include "runtime/BitmapData.h"
#include "runtime/services/DesktopShareSheet.h"
#include "runtime/services/RecordingShareSheet.h"
#include "tests/runtime/RuntimeFixture.h"

#include <SDL2/SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ShareSheetTest : public rt::testing::RuntimeFixture {
protected:
    // The listeners capture the fixture, so its log must outlive any event the sheet sends. One
    // shared log shows the order between event types as well as their number.
    void watch(rt::ShareSheet& sheet) {
        for (const char* type : {rt::ShareSheet::COMPLETE, rt::ShareSheet::CANCELLED, rt::ShareSheet::FAILED,
                                 rt::ShareSheet::CLOSED})
            sheet.addEventListener(type, [this](rt::Event& e) { events.push_back(e.type()); });
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> events;
};

TEST_F(ShareSheetTest, DesktopWritesTextAndPictureThenReportsCompletion) {
    const auto folder = dataFolder() / "shared";
    std::filesystem::create_directories(folder);
    // The first number is taken before the sheet exists, so the new share has to move on to
    // share-2 and leave this file as it was.
    std::ofstream(folder / "share-1.txt") << "an earlier share";

    auto sheet = std::make_shared<rt::DesktopShareSheet>(folder, runtime().schedulerPtr());
    watch(*sheet);
    auto picture = std::make_shared<rt::BitmapData>(4, 3, true, 0xFF336699);
    picture->setPixel32(0, 0, 0xFFFF0000);
    sheet->share("App \"Game\"\nline two", picture);
    // The saved picture must still have its red corner after this fill, which proves that share()
    // does not depend on the bitmap once it has returned.
    picture->fill(0xFF000000); // the caller draws the next picture at once
    EXPECT_TRUE(events.empty());
    advance(1ms);
    EXPECT_EQ(events, (std::vector<std::string>{rt::ShareSheet::COMPLETE, rt::ShareSheet::CLOSED}));

    EXPECT_EQ(read(folder / "share-1.txt"), "an earlier share");
    EXPECT_EQ(sheet->lastShare(), folder / "share-2.txt");
    EXPECT_EQ(read(folder / "share-2.txt"), "App \"Game\"\nline two");
    SDL_Surface* png = IMG_Load((folder / "share-2.png").string().c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 4);
    EXPECT_EQ(png->h, 3);
    Uint8 r, g, b;
    // Reads the first four bytes as one pixel, so the loaded PNG must have 32 bits per pixel. The
    // picture was made with alpha for that reason too.
    SDL_GetRGB(*static_cast<Uint32*>(png->pixels), png->format, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    SDL_FreeSurface(png);
}

TEST_F(ShareSheetTest, DesktopReportsFailureWhenItCannotWrite) {
    // A plain file at the folder's path makes writing beneath it fail without relying on user
    // permissions.
    const auto blocked = dataFolder() / "blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    auto sheet = std::make_shared<rt::DesktopShareSheet>(blocked, runtime().schedulerPtr());
    watch(*sheet);
    sheet->share("text", nullptr);
    advance(1ms);
    EXPECT_EQ(events, (std::vector<std::string>{rt::ShareSheet::FAILED, rt::ShareSheet::CLOSED}));
}

TEST_F(ShareSheetTest, RecordingKeepsSharesAndSendsWhatTheTestSays) {
    rt::RecordingShareSheet sheet;
    watch(sheet);
    sheet.share("hello", std::make_shared<rt::BitmapData>(2, 2, true, 0xFF00FF00));
    // cancel() sends only CANCELLED and close() sends CLOSED; the exact list below would show a
    // second CLOSED if cancel() sent one itself.
    sheet.cancel();
    sheet.close();
    ASSERT_EQ(sheet.shares().size(), 1u);
    EXPECT_EQ(sheet.shares()[0].text, "hello");
    EXPECT_EQ(sheet.shares()[0].firstPixel, 0xFF00FF00u);
    EXPECT_EQ(events, (std::vector<std::string>{rt::ShareSheet::CANCELLED, rt::ShareSheet::CLOSED}));
}

} // namespace
