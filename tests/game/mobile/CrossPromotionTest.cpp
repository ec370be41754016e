/*
 * Runs the cross promotion from the title to its window with prepared HTTP answers. start fetches
 * a list, leaves out installed apps, picks a candidate by a stored count modulo the number left,
 * loads its picture and then opens PopCrossPromotion on the stage. If the picture fails, a
 * fallback entry may be fetched instead, a limited number of times. The tests change the answers,
 * the installed apps or the stored count, let the chain settle, and then look at the window, the
 * requests sent, the log and the opened links.
 */
#include "game/mobile/CrossPromotion.h"

#include "game/mobile/PopCrossPromotion.h"
#include "game/ui/BackManager.h"
#include "game/utils/SharedMemory.h"
#include "runtime/Settings.h"
#include "runtime/net/PictureLoader.h"
#include "runtime/services/DesktopInstalledApps.h"
#include "tests/game/ServiceFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace game::testing {
namespace {

// Binary mode matters: on some platforms text mode would translate line ends and spoil the image
// data.
std::string picture() {
    std::ifstream in(std::string(QUILLFEN_TEST_DATA) + "/net/picture.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// An entry of the list as the service writes it.
std::string entry(const std::string& name, const std::string& pic = "") {
    return R"({"package":"example.)" + name + R"(","pic":")" +
           (pic.empty() ? "https://pics.example/" + name + ".png" : pic) +
           R"(","link":"https://store.example/)" + name + R"(","str":")" + name + R"("})";
}

class CrossPromotionTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        prepare();
    }
    // Kept apart from SetUp because a test that calls restart has to set up the stage, the
    // responder and the answers again.
    void prepare() {
        withStage();
        // Every address answers at once from `answers`; an address it lacks is not found.
        transport().setResponder([this](const rt::HttpRequest& request) -> std::optional<rt::HttpResponse> {
            // The map is read when a request comes, so a test can change or erase an answer after
            // this setup. The address has to match exactly; query parameters are held separately
            // in the request.
            const auto it = answers_.find(request.url);
            if (it == answers_.end())
                return rt::HttpResponse{404, "", ""};
            return rt::HttpResponse{200, it->second, ""};
        });
        answers_[base() + CrossPromotion::LIST_PATH] =
            "[" + entry("one") + "," + entry("two") + "," + entry("three") + "]";
        for (const char* name : {"one", "two", "three"})
            answers_[std::string("https://pics.example/") + name + ".png"] = picture();
    }
    std::string base() { return runtime().settings().getString("SERVER_BASE_URL"); }
    void installed(std::vector<std::string> packages) {
        std::dynamic_pointer_cast<rt::DesktopInstalledApps>(runtime().services().installedApps())
            ->setInstalled(std::move(packages));
    }
    /// One chain from the title: list, installed apps, choice, picture, window.
    std::shared_ptr<PopCrossPromotion> promote() {
        CrossPromotion::start(Framework::current().root, runtime().settings().getString("STORE_PACKAGE_ID"));
        // The chain needs several rounds, as each answer starts the next step. A chain that ends
        // early leaves no window, and the result is null.
        for (int i = 0; i < 6; ++i)
            settle();
        return window();
    }
    std::shared_ptr<PopCrossPromotion> window() {
        // Only direct children of the stage are searched, and the first window found is returned.
        // Tests that promote again therefore close the old one first.
        for (const auto& child : stage()->children()) {
            if (auto pop = std::dynamic_pointer_cast<PopCrossPromotion>(child))
                return pop;
        }
        return nullptr;
    }
    std::optional<double> count() {
        const auto& data = SharedMemory(CrossPromotion::STORE_NAME).load();
        // A count that was never stored is told apart from a stored 0.
        if (!data.contains(CrossPromotion::KEY_COUNT))
            return std::nullopt;
        return data[CrossPromotion::KEY_COUNT].get<double>();
    }

    std::map<std::string, std::string> answers_;
};

TEST_F(CrossPromotionTest, TheCandidatesAreShownInTurnByTheStoredCount) {
    // The counts 0, 1, 2 and 3 modulo three candidates give one, two, three and one again. The
    // stored value is not wrapped, so it ends at 4.
    for (const char* expected : {"one", "two", "three", "one"}) {
        auto pop = promote();
        ASSERT_TRUE(pop) << expected;
        EXPECT_EQ(pop->data().str, expected);
        pop->close();
    }
    EXPECT_EQ(count(), 4);
    const auto& first = transport().sent().front().request;
    EXPECT_EQ(first.url, base() + CrossPromotion::LIST_PATH);
    EXPECT_EQ(first.query.front().first, "dummy");
}

TEST_F(CrossPromotionTest, InstalledAppsAreSkipped) {
    installed({"example.two"});
    // Apps are left out before the index is taken, so the divisor is 2 and not 3.
    SharedMemory(CrossPromotion::STORE_NAME).save({{CrossPromotion::KEY_COUNT, 5}});
    auto pop = promote();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->data().str, "three") << "candidates one and three, index 5 mod 2";
    EXPECT_EQ(count(), 6);
}

TEST_F(CrossPromotionTest, NoCandidateNoWindowAndTheCountStays) {
    installed({"example.one", "example.two", "example.three"});
    EXPECT_FALSE(promote());
    EXPECT_FALSE(count());
    // An empty array, text that is no JSON and an object in place of an array all end the chain
    // quietly, without storing a count.
    for (const char* list : {"[]", "not json", R"({"package":"x"})"}) {
        answers_[base() + CrossPromotion::LIST_PATH] = list;
        EXPECT_FALSE(promote()) << list;
    }
    EXPECT_FALSE(count());
}

TEST_F(CrossPromotionTest, AFailedPictureShowsTheFallbackEntryAndTheRepeatsAreBounded) {
    // The count starts at 0, so "one" is picked, and its erased picture is answered with 404. The
    // fallback entry uses a picture that does exist.
    answers_.erase("https://pics.example/one.png");
    answers_[base() + CrossPromotion::FALLBACK_PATH] = entry("maker", "https://pics.example/two.png");
    auto pop = promote();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->data().str, "maker");
    EXPECT_EQ(count(), 1) << "the fallback leaves the count alone";
    pop->close();

    // A fallback whose own picture keeps failing asks again only a few times.
    answers_[base() + CrossPromotion::FALLBACK_PATH] = entry("maker", "https://pics.example/gone.png");
    // Back at 0 the pick is "one" again, whose picture is still missing, so the chain is sure to
    // reach the fallback.
    SharedMemory(CrossPromotion::STORE_NAME).save({{CrossPromotion::KEY_COUNT, 0}});
    const auto before = transport().sent().size();
    EXPECT_FALSE(promote());
    // These extra rounds give an unbounded chain time to show itself as too many requests. The
    // expected sum is one list and one picture, then a fallback and its picture for each permitted
    // try.
    for (int i = 0; i < 20; ++i)
        settle();
    const auto fallbacks = transport().sent().size() - before;
    EXPECT_EQ(fallbacks, 2u + 2u * CrossPromotion::FALLBACK_LIMIT)
        << "list, picture, then fallbacks with pictures";
}

TEST_F(CrossPromotionTest, AFailedSitePictureEndsTheChain) {
    answers_[base() + CrossPromotion::LIST_PATH] =
        R"([{"package":"p","pic":"https://pics.example/gone.png","link":"https://x.example","str":"site"}])";
    EXPECT_FALSE(promote());
    // A request for the fallback would have been the third.
    EXPECT_EQ(transport().sent().size(), 2u) << "the list and the picture only";
}

TEST_F(CrossPromotionTest, TheWindowScalesByTheSmallerRatioAndItsShadeCoversTheStage) {
    struct Case {
        int width;
        int height;
        double scale;
    };
    // The layout is made for 640 by 960. At 960 by 1920 the ratios are 1.5 and 2, and the smaller
    // one wins. The scaled layout is then only 1440 high, so the shade has to be stretched further
    // to fill 1920.
    for (const Case& c : {Case{1280, 1920, 2}, Case{960, 1920, 1.5}}) {
        restart();
        prepare();
        stage()->resize(c.width, c.height);
        auto pop = promote();
        ASSERT_TRUE(pop);
        EXPECT_DOUBLE_EQ(pop->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(pop->scaleY(), c.scale);
        EXPECT_DOUBLE_EQ(pop->x(), c.width / 2.0);
        EXPECT_DOUBLE_EQ(pop->y(), c.height / 2.0);
        // The bounds are compared in stage units, so the window's own scale and its centred
        // position are already included.
        const auto shade = pop->getChildByName("mc_shadow")->getBounds(nullptr);
        EXPECT_NEAR(shade.x, 0, 1e-6);
        EXPECT_NEAR(shade.y, 0, 1e-6);
        EXPECT_NEAR(shade.width, c.width, 1e-6);
        EXPECT_NEAR(shade.height, c.height, 1e-6);
    }
    stage()->resize(640, 960);
    EXPECT_DOUBLE_EQ(window()->scaleX(), 1) << "laid out again at every resize";
}

TEST_F(CrossPromotionTest, OkLogsTheClickOpensTheLinkAndCloses) {
    auto pop = promote();
    ASSERT_TRUE(pop);
    EXPECT_EQ(logged("CrossPromotion-one"), 1u);
    // The last child is drawn on top. A picture that took touches could keep them from the buttons
    // below it.
    const auto shown = pop->getChildAt(pop->numChildren() - 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::PictureLoader>(shown)) << "the picture goes on top";
    EXPECT_FALSE(shown->mouseEnabled()) << "and ignores touches";
    tap(*pop->getChildByName("btn_ok"));
    EXPECT_EQ(logged("CrossPromotion-one-click"), 1u);
    EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example/one"});
    EXPECT_FALSE(window());
}

TEST_F(CrossPromotionTest, ALinkThatIsNoWebPageOrMissingOpensNothing) {
    // A script address, a file address and an empty link stand for what must not be opened. Only
    // the link inside the entry is replaced, so the rest of the chain runs as usual and the window
    // appears.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(link);
        restart();
        prepare();
        std::string listed = entry("one");
        listed.replace(listed.find("https://store.example/one"),
                       std::string("https://store.example/one").size(), link);
        answers_[base() + CrossPromotion::LIST_PATH] = "[" + listed + "]";
        auto pop = promote();
        ASSERT_TRUE(pop);
        tap(*pop->getChildByName("btn_ok"));
        EXPECT_TRUE(opened().empty());
        EXPECT_FALSE(window()) << "the window still closes";
    }
}

TEST_F(CrossPromotionTest, TheBackKeyClosesTheWindowAndDropsItsListeners) {
    // The number of listeners is compared with the one before the window, since others may already
    // listen for the back key. The window adds one and has to take it away when it closes.
    const auto before = BackManager::dispatcher().listenerCount(BackManager::EVENT_BACK);
    auto pop = promote();
    ASSERT_TRUE(pop);
    EXPECT_EQ(BackManager::dispatcher().listenerCount(BackManager::EVENT_BACK), before + 1);
    BackManager::back();
    EXPECT_FALSE(window());
    EXPECT_EQ(BackManager::dispatcher().listenerCount(BackManager::EVENT_BACK), before);
}

} // namespace
} // namespace game::testing
