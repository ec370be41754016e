/*
 * Drives rt::PictureLoader inside the runtime fixture, with a fake transport giving the answers. A
 * test calls load, replies through fake() and then calls nextFrame(), after which the content and
 * the events can be checked. SetUp records the types of COMPLETE and IO_ERROR events in order, so
 * a test can compare the whole sequence and also notice an event too many.
 */
#include "runtime/net/PictureLoader.h"

#include "runtime/net/FakeTransport.h"
#include "runtime/net/PictureDecoder.h"
#include "tests/runtime/RuntimeFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string pictureBytes() {
    std::ifstream in(std::string(QUILLFEN_TEST_DATA) + "/net/picture.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PictureLoaderTest : public rt::testing::RuntimeFixture {
protected:
    void SetUp() override {
        for (const char* type : {rt::Event::COMPLETE, rt::Event::IO_ERROR})
            loader->addEventListener(type, [this](rt::Event& e) { events.push_back(e.type()); });
    }
    // The cast to a reference throws std::bad_cast if the runtime was set up with another kind of
    // transport.
    rt::FakeTransport& fake() { return dynamic_cast<rt::FakeTransport&>(runtime().http().transport()); }
    void nextFrame() { runtime().frameLoop().advanceFrames(1); }

    // Held by pointer so that a test can destroy the loader in the middle of a load.
    std::shared_ptr<rt::PictureLoader> loader = std::make_shared<rt::PictureLoader>();
    std::vector<std::string> events;
};

TEST_F(PictureLoaderTest, ShowsTheDecodedPictureAndReplacesItOnTheNextLoad) {
    loader->load("https://counter.example/cwidget/abc/ffffff000000.png");
    ASSERT_TRUE(fake().replyOldest(200, pictureBytes()));
    nextFrame();
    ASSERT_EQ(events, std::vector<std::string>{rt::Event::COMPLETE});
    auto first = loader->content();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bitmapData()->width(), 3);
    EXPECT_EQ(first->bitmapData()->height(), 2);
    // Pixels read as alpha, red, green, blue: opaque red here, and below it white at alpha 0x80,
    // whose colour is not darkened by its transparency.
    EXPECT_EQ(first->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(first->bitmapData()->getPixel32(0, 1), 0x80FFFFFFu);
    EXPECT_EQ(loader->numChildren(), 1);

    loader->load("https://counter.example/again.png");
    fake().replyOldest(200, pictureBytes());
    nextFrame();
    EXPECT_NE(loader->content(), first);
    EXPECT_EQ(loader->numChildren(), 1) << "the new picture replaces the old one";
}

TEST_F(PictureLoaderTest, EveryFailureKeepsTheOldPicture) {
    loader->load("https://pics.example/ok.png");
    fake().replyOldest(200, pictureBytes());
    nextFrame();
    const auto shown = loader->content();
    // Drops the COMPLETE of the first load, so that only events of the failing loads are compared.
    events.clear();

    loader->load("https://pics.example/missing.png");
    fake().replyOldest(404, "not found");
    loader->load("https://pics.example/never-answered.png"); // drops the undelivered 404
    nextFrame();
    loader->load("https://pics.example/text.png");
    // Reaches text.png because its load withdrew the unanswered request before it, which would
    // otherwise be the oldest. The status is a success, so the failure comes from the body, which
    // is no picture.
    fake().replyOldest(200, "<html>");
    nextFrame();
    loader->load("file:///etc/passwd");
    nextFrame();
    // Four loads follow the good one but only two report: the 404 was dropped before delivery and
    // the unanswered load was replaced, and neither sends an event.
    EXPECT_EQ(events, std::vector<std::string>(2, rt::Event::IO_ERROR))
        << "the text and the file address failed";
    EXPECT_EQ(loader->content(), shown);
}

TEST_F(PictureLoaderTest, ALoaderThatDiesMidLoadSendsNothing) {
    loader->load("https://pics.example/slow.png");
    loader.reset();
    // The result is not asserted, since the loader's end may already have withdrawn the request.
    fake().replyOldest(200, pictureBytes());
    nextFrame();
    EXPECT_TRUE(events.empty());
}

TEST(PictureDecoderTest, RefusesWhatIsNoPicture) {
    std::string error;
    EXPECT_EQ(rt::PictureDecoder::decode("", error), nullptr);
    EXPECT_EQ(rt::PictureDecoder::decode("GIF89a but not really", error), nullptr);
    EXPECT_FALSE(error.empty());
    // 40 bytes keep the signature and the whole IHDR (33 bytes) plus 7 bytes of the next chunk, so
    // the size is readable and the picture data is missing.
    std::string truncated = pictureBytes().substr(0, 40);
    EXPECT_EQ(rt::PictureDecoder::decode(truncated, error), nullptr);
}

} // namespace
