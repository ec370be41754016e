/*
 * Checks the visitor counter, which loads a picture from a counter service at the start and again
 * each minute. The fixture provides the stage, and the tests read the requests that were sent. The
 * address is built from a host setting and a site key, and an unfit value of either must stop the
 * request altogether.
 */
#include "game/utils/VisitorCounter.h"

#include "runtime/Settings.h"
#include "runtime/net/PictureLoader.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace game::testing {
namespace {

class VisitorCounterTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        withStage();
    }
    std::string siteKey() { return runtime().settings().getString("VISITOR_COUNTER_SITE_KEY"); }
};

TEST_F(VisitorCounterTest, ThePictureIsFetchedAtStartAndEveryMinuteIntoOneHiddenLoader) {
    VisitorCounter::init(siteKey());
    VisitorCounter::init(siteKey());
    const std::string url = runtime().settings().getString("VISITOR_COUNTER_HOST") + "/cwidget/" + siteKey() +
                            "/ffffff000000.png";
    EXPECT_EQ(VisitorCounter::url(), url);
    ASSERT_EQ(transport().sent().size(), 1u);
    EXPECT_EQ(transport().sent()[0].request.fullUrl(), url);
    const auto loader = VisitorCounter::loader();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->parent(), Framework::current().root.get());
    // The loader is part of the display tree but placed off the visible area.
    EXPECT_EQ(loader->x(), -999);
    EXPECT_EQ(loader->y(), -999);
    EXPECT_EQ(Framework::current().root->numChildren(), 1) << "one loader for two calls";

    fail();
    advance(VisitorCounter::RELOAD_PERIOD * 3);
    // One request at the start and three periods make four. Only the first was answered, with a
    // failure, and the later ones go out all the same.
    EXPECT_EQ(transport().sent().size(), 4u) << "one repeat per minute, failure or not";
}

TEST_F(VisitorCounterTest, AKeyOrHostThatCouldRedirectTheRequestIsRefused) {
    // A slash, question mark or hash inside the key would change the path, query or fragment of
    // the finished address.
    for (const char* key : {"short", "UPPERCASE123", "abc/../x?y=1", "q7l3m0n5p3t1#"}) {
        restart();
        withStage();
        VisitorCounter::init(key);
        EXPECT_TRUE(VisitorCounter::url().empty()) << key;
        EXPECT_TRUE(transport().sent().empty()) << key;
    }
    // The setting must be a plain web origin: other schemes, an added path and a user name are all
    // refused.
    for (const char* host :
         {"file:///etc", "https://counter.example/path", "https://user@counter.example", "ftp://x"}) {
        // The options are read when a runtime is built, so the override has to be in place before
        // restart(). The host is captured by value because the function outlives this loop pass.
        adjust = [host](rt::RuntimeOptions& o) {
            o.settingOverrides.push_back(std::string("VISITOR_COUNTER_HOST=") + host);
        };
        restart();
        withStage();
        VisitorCounter::init(siteKey());
        EXPECT_TRUE(transport().sent().empty()) << host;
    }
}

} // namespace
} // namespace game::testing
