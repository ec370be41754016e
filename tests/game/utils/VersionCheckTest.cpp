/*
 * Checks the request that reports platform and version, and the update window that its answer may
 * open. begin() plays a run up to the version announcement, at which point VersionCheck sends its
 * request; tests then feed an answer with reply() and look for a PopUpdate on the stage. An answer
 * that is not a JSON object shows nothing, while any object opens the window. Its "a" field
 * decides whether the window can be closed, and "b" is the link for the update button.
 */
#include "game/utils/VersionCheck.h"

#include "game/utils/PopUpdate.h"
#include "runtime/Device.h"
#include "runtime/Settings.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::testing {
namespace {

class VersionCheckTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        begin();
    }
    void TearDown() override {
        // The check is released while the runtime still exists, before the base class takes it
        // down.
        check_.reset();
        ServiceFixture::TearDown();
    }
    /// A run up to the version announcement, with the switch made as the hub makes it.
    void begin(const std::string& maker = "") {
        // An empty maker keeps the fixture's default, and a given one is set before the check is
        // created.
        if (!maker.empty())
            runtime().device().setManufacturer(maker);
        withStage();
        withSaveStore();
        check_ = std::make_shared<VersionCheck>(runtime().settings().getString("SERVER_BASE_URL") +
                                                VersionCheck::PATH);
        check_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { ++completes_; });
        // The request goes out only once this delay has passed, so tests find it already sent.
        advance(GameData::VERSION_DELAY);
    }
    // Searches the stage afresh on each call, so a closed window gives null and no stale pointer
    // is kept.
    std::shared_ptr<PopUpdate> window() {
        for (const auto& child : stage()->children()) {
            if (auto pop = std::dynamic_pointer_cast<PopUpdate>(child))
                return pop;
        }
        return nullptr;
    }
    // Needs an open window, since window() is used without a null check. A missing button ends
    // only this helper and marks the test as failed.
    void click(const char* button) {
        auto target = window()->getChildByName(button);
        ASSERT_TRUE(target);
        tap(*target);
    }

    std::shared_ptr<VersionCheck> check_;
    int completes_ = 0;
};

TEST_F(VersionCheckTest, ThePlatformAndVersionArePostedOnceAfterTheVersionIsKnown) {
    ASSERT_EQ(transport().sent().size(), 1u);
    const auto& request = transport().sent().front().request;
    EXPECT_EQ(request.method, rt::HttpMethod::Post);
    EXPECT_EQ(request.url, runtime().settings().getString("SERVER_BASE_URL") + VersionCheck::PATH);
    ASSERT_EQ(request.query.size(), 1u);
    EXPECT_EQ(request.query.front().first, "dummy");
    EXPECT_EQ(request.form,
              (rt::HttpFields{{"os", "android"}, {"version", Framework::current().data->VERSION}}));
    EXPECT_FALSE(Framework::current().data->VERSION.empty());
    fail();
    // A minute of waiting gives a retry the chance to show up.
    advance(std::chrono::minutes{1});
    EXPECT_EQ(transport().sent().size(), 1u) << "no retry";
}

TEST_F(VersionCheckTest, TheDevicesMakerStringNamesThePlatform) {
    struct Case {
        const char* maker;
        const char* os;
    };
    // Only the iOS string gives "ios"; the desktop one is reported as "android" like the rest.
    for (const Case& c :
         {Case{"Android Linux", "android"}, Case{"Apple iOS", "ios"}, Case{"Desktop Linux", "android"}}) {
        restart();
        begin(c.maker);
        ASSERT_EQ(transport().sent().size(), 1u);
        EXPECT_EQ(transport().sent().front().request.form.front(),
                  (std::pair<std::string, std::string>{"os", c.os}));
    }
}

TEST_F(VersionCheckTest, EmptyOrUnreadableAnswersShowNothing) {
    // "[1]" and "2" are valid JSON but not objects, so they are treated like broken text.
    for (const char* body : {"", "  \n", "not json", "[1]", "2"}) {
        SCOPED_TRACE(body);
        restart();
        begin();
        reply(body);
        EXPECT_FALSE(window());
    }
}

TEST_F(VersionCheckTest, AnOptionalUpdateCanBeClosedAndItsUpdateButtonLeavesItOpen) {
    reply(R"({"a":2,"b":"https://store.example/quillfen"})");
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->getChildByName("btn_close")->visible());
    click("btn_update");
    EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example/quillfen"});
    EXPECT_TRUE(window()) << "the window stays";
    // COMPLETE waits for the close button; opening the store page does not end the check.
    EXPECT_EQ(completes_, 0);
    click("btn_close");
    EXPECT_FALSE(window());
    EXPECT_EQ(completes_, 1);
}

TEST_F(VersionCheckTest, EveryOtherAnswerObjectForcesTheUpdate) {
    for (const char* body : {R"({"a":3,"b":"https://store.example/q"})", R"({"a":1})",
                             R"({"b":"https://x.example"})", R"({"a":"2"})", "{}"}) {
        SCOPED_TRACE(body);
        restart();
        begin();
        reply(body);
        ASSERT_TRUE(window());
        // Only the body whose "a" is the text "2" leaves the close button visible. A 1, a 3 or no
        // "a" at all hides it.
        const bool closable = std::string(body) == R"({"a":"2"})";
        EXPECT_EQ(window()->getChildByName("btn_close")->visible(), closable)
            << "a text reading 2 is optional";
    }
    // The window still open here belongs to the last body in the list, the empty object.
    click("btn_update");
    EXPECT_TRUE(opened().empty()) << "an empty object has no link to open";
}

TEST_F(VersionCheckTest, TheWindowSitsOnThePlatformStageScaledLikeTheMainStage) {
    // The scale is set before the answer arrives, so the window can take it over when it opens.
    // Unequal factors would reveal a mix-up of the two axes.
    Framework::current().root->setScaleX(1.5);
    Framework::current().root->setScaleY(2);
    reply(R"j({"a":1,"b":"javascript:alert(1)"})j");
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->parent(), stage().get());
    // The highest child index is drawn last and so lies on top.
    EXPECT_EQ(stage()->getChildIndex(window().get()), stage()->numChildren() - 1) << "above the main stage";
    EXPECT_DOUBLE_EQ(window()->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(window()->scaleY(), 2);
    click("btn_update");
    EXPECT_TRUE(opened().empty()) << "only web pages are opened";
}

} // namespace
} // namespace game::testing
