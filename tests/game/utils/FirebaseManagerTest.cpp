/*
 * Checks what the game reports to the analytics service, and which one-time reports it remembers
 * on disk. Each test runs on a real runtime with its own data folder, while a fake service records
 * the events that reach it. Restarting builds a new runtime over the same folder, which is how the
 * tests tell remembered marks from those held in memory.
 */
#include "game/utils/FirebaseManager.h"

#include "game/framework/Framework.h"
#include "runtime/Runtime.h"
#include "runtime/StoreRegistry.h"
#include "runtime/services/AnalyticsService.h"
#include "runtime/services/ServiceRegistry.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using game::FirebaseManager;

// Stands in for the device's service: support and the start result are chosen by the test, and
// starts and events are recorded for it to read.
class FakeAnalytics final : public rt::AnalyticsService {
public:
    explicit FakeAnalytics(bool supported, rt::AnalyticsStartResult start = {})
        : supported_(supported), start_(std::move(start)) {}

    bool isSupported() const override { return supported_; }
    // Counts the call even when the chosen result is a failure.
    rt::AnalyticsStartResult start() override {
        ++starts;
        return start_;
    }
    void logEvent(const rt::AnalyticsEvent& event) override { events.push_back(event); }

    std::vector<rt::AnalyticsEvent> events;
    int starts = 0;

private:
    bool supported_;
    rt::AnalyticsStartResult start_;
};

// Holds the runtime, the run on top of it and the fake service. The fake is shared with the
// service registry, so a test can still read its events after they were reported.
class FirebaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so tests do not read each other's stores. It
        // is emptied first, because an earlier execution may have left marks there.
        folder_ = std::filesystem::path(QUILLFEN_BINARY_DIR) / "test-stores" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        restart();
    }

    void TearDown() override {
        run_.reset();
        runtime_.reset();
    }

    /// A new run on the same device: the stores are read again from disk.
    void restart(std::shared_ptr<FakeAnalytics> service = std::make_shared<FakeAnalytics>(true)) {
        // The old run and runtime are gone before the new ones are built. Assigning alone would
        // build the new object while the old one still exists.
        run_.reset();
        runtime_.reset();
        rt::RuntimeOptions options;
        options.dataFolder = folder_;
        runtime_ = std::make_unique<rt::Runtime>(options);
        run_ = std::make_unique<game::Framework>();
        analytics_ = std::move(service);
        // The service is registered before init, so that init already finds it.
        install(analytics_);
        FirebaseManager::init(nullptr);
    }

    /// What the device offers as its analytics service; null: none at all.
    void install(const std::shared_ptr<FakeAnalytics>& service) {
        // Removing the entry matters on a runtime that is used again: the service of the previous
        // run would otherwise stay registered.
        if (service)
            runtime_->services().add<rt::AnalyticsService>(rt::ServiceRegistry::ANALYTICS, service);
        else
            runtime_->services().remove(rt::ServiceRegistry::ANALYTICS);
    }

    // Reads the list from the open store, not from the file. Null means that nothing has been
    // marked yet. The check comes first because reading a missing key of a constant JSON object is
    // undefined.
    nlohmann::json onceList() {
        const nlohmann::json& data = runtime_->stores().open(FirebaseManager::STORE_NAME).data();
        return data.contains("list") ? data["list"] : nlohmann::json();
    }

    /// A new run on the same runtime: nothing of the last one stays.
    void newRun() {
        run_.reset();
        run_ = std::make_unique<game::Framework>();
    }

    std::filesystem::path folder_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<game::Framework> run_;
    std::shared_ptr<FakeAnalytics> analytics_;
};

TEST_F(FirebaseManagerTest, UnsupportedDevicesReportAndMarkNothing) {
    // A missing service and one that reports no support must behave alike. In the first round the
    // fake is not installed, so its expectations only carry weight in the second.
    for (const bool withService : {false, true}) {
        SCOPED_TRACE(withService ? "unsupported service" : "no service");
        newRun();
        auto unsupported = std::make_shared<FakeAnalytics>(false);
        install(withService ? unsupported : nullptr);
        FirebaseManager::init(nullptr);

        FirebaseManager::logEvent(FirebaseManager::TITLE_INIT);
        FirebaseManager::once(3, "rateManager");

        EXPECT_TRUE(unsupported->events.empty());
        EXPECT_EQ(unsupported->starts, 0);
        // The index stays enabled: a report that could not be sent must not use up its one chance.
        EXPECT_TRUE(FirebaseManager::isEnable(3));
        EXPECT_TRUE(onceList().is_null());
    }
}

// The index decides, not the name: the second call has another name but the same index, so it is
// dropped. Marking index 3 fills the places before it with false.
TEST_F(FirebaseManagerTest, OnceReportsOncePerInstallation) {
    FirebaseManager::once(3, "rateManager");
    FirebaseManager::once(3, "rateManager-later");
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].name, "once-rateManager");
    EXPECT_EQ(onceList(), nlohmann::json::parse("[false, false, false, true]"));

    // The restart also brings a new fake with no events. The single event counted below is
    // therefore the one for index 4, and index 3 was refused because of the mark on disk.
    restart();
    EXPECT_FALSE(FirebaseManager::isEnable(3));
    EXPECT_TRUE(FirebaseManager::isEnable(4));
    FirebaseManager::once(3, "rateManager");
    FirebaseManager::once(4, "rateManager-rate", "answer", "5");
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0], (rt::AnalyticsEvent{"once-rateManager-rate", {{"answer", "5"}}}));

    // An index far beyond the list is refused instead of growing it.
    FirebaseManager::once(FirebaseManager::ONCE_INDEX_LIMIT, "huge");
    EXPECT_EQ(analytics_->events.size(), 1u);
    // Still five entries, indexes 0 to 4: the refused index left no trace.
    EXPECT_EQ(onceList().size(), 5u);
}

// A list of the wrong JSON type counts as nothing marked, and the next mark replaces it with a
// proper list.
TEST_F(FirebaseManagerTest, ASpoiledOnceListIsStartedAfresh) {
    runtime_->stores().open(FirebaseManager::STORE_NAME).data()["list"] = "not a list";
    EXPECT_TRUE(FirebaseManager::isEnable(0));
    FirebaseManager::once(1, "first");
    EXPECT_EQ(onceList(), nlohmann::json::parse("[false, true]"));
    EXPECT_EQ(analytics_->events.size(), 1u);
}

// A key without a value, or a value without a key, adds no parameter, but the event is still sent.
// A complete pair is joined with the given parameters.
TEST_F(FirebaseManagerTest, ParametersNeedBothKeyAndValue) {
    using Params = FirebaseManager::Params;
    const struct {
        std::optional<std::string> key;
        std::optional<std::string> value;
        Params params;
        Params expected;
    } cases[] = {
        {std::nullopt, std::nullopt, {}, {}},
        {"scene", std::nullopt, {}, {}},
        {std::nullopt, "game", {}, {}},
        {"scene", "game", {}, {{"scene", "game"}}},
        {"isPremium", "true", {{"type", "ball"}}, {{"isPremium", "true"}, {"type", "ball"}}},
        {std::nullopt, std::nullopt, {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}},
    };
    for (const auto& c : cases)
        FirebaseManager::logEvent(FirebaseManager::SHARE_COMPLETE, c.key, c.value, c.params);
    // Asserted before the loop, which reads the events by case index.
    ASSERT_EQ(analytics_->events.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(analytics_->events[i].name, "share-complete");
        EXPECT_EQ(analytics_->events[i].params, cases[i].expected) << "case " << i;
    }
}

// Ids are written as plain digits without grouping, and the coupon code is turned to upper case
// while the other texts keep their spelling.
TEST_F(FirebaseManagerTest, NamesAreSpelledAsThePeersExpect) {
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {FirebaseManager::shopEvent("ball"), "shop-ball"},
        {FirebaseManager::shopEvent("super_key"), "shop-super_key"},
        {FirebaseManager::popAskEvent(10000000), "PopAsk-10000000"},
        {FirebaseManager::popAskAnswerEvent(1234, true), "PopAsk-1234-yes"},
        {FirebaseManager::popAskAnswerEvent(10, false), "PopAsk-10-no"},
        {FirebaseManager::createTipPopEvent(2), "createTipPop-2"},
        {FirebaseManager::popHelpUpgradeEvent(3), "game-PopHelpUpgrade3"},
        {FirebaseManager::timeReleaseEvent(1), "game-timeRelease1"},
        {FirebaseManager::couponEvent("spring2024"), "coupon-SPRING2024"},
        {FirebaseManager::crossPromotionEvent("otherGame"), "CrossPromotion-otherGame"},
        {FirebaseManager::crossPromotionClickEvent("otherGame"), "CrossPromotion-otherGame-click"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(FirebaseManagerTest, OutsideTextIsBoundedBeforeItIsReported) {
    const std::string limit(FirebaseManager::OUTSIDE_TEXT_LIMIT, 'x');
    // The limit applies to the outside text alone; the fixed prefix and suffix are added around
    // it, so "-click" survives a name that was cut. In the multi-byte case the text is one byte
    // over the limit, since "é" takes two bytes in UTF-8, and the result ends one byte short of
    // it.
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {FirebaseManager::couponEvent(limit + "tail"), "coupon-" + std::string(limit.size(), 'X')},
        {FirebaseManager::crossPromotionClickEvent(limit + "tail"), "CrossPromotion-" + limit + "-click"},
        // A multi-byte character that would be cut in two is dropped whole.
        {FirebaseManager::bounded(std::string(limit.size() - 1, 'a') + "é"),
         std::string(limit.size() - 1, 'a')},
        {FirebaseManager::bounded("é"), "é"},
        // A line break must not start a forged line in the logs.
        {FirebaseManager::couponEvent("a\nb\x7f"), "coupon-A?B?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);

    // Event names have a limit of their own, which holds for a name passed in directly too.
    FirebaseManager::logEvent(std::string(200, 'n'));
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].name.size(), FirebaseManager::NAME_LIMIT);
}

// A failed start is not tried again by the next report, and it does not hold the events back.
TEST_F(FirebaseManagerTest, EventsStillFlowAfterAFailedStartAndStopWithTheRuntime) {
    restart(std::make_shared<FakeAnalytics>(true, rt::AnalyticsStartResult{rt::AnalyticsStart::Failed, {}}));
    FirebaseManager::logEvent(FirebaseManager::FEVER);
    EXPECT_EQ(analytics_->starts, 1);
    EXPECT_EQ(analytics_->events.size(), 1u);

    // The registry owned the service: once both are gone, reports go nowhere (and reach no
    // freed object).
    const std::weak_ptr<FakeAnalytics> gone = analytics_;
    analytics_.reset();
    runtime_.reset();
    // Proves that no other owner keeps the fake alive. The call after it has no expectation: the
    // test passes if the report returns without touching the destroyed service.
    ASSERT_TRUE(gone.expired());
    FirebaseManager::logEvent(FirebaseManager::FEVER);
}

} // namespace
