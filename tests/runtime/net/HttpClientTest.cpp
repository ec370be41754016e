/*
 * Checks the bookkeeping of HttpClient with a FakeTransport in place of the network. A test sends
 * through the client, answers through the fake and then calls deliverArrived, the step in which
 * callbacks run; record() makes a callback that appends the response to outcomes. Client and test
 * share the one fake, so a test can also inspect what was sent and what still waits.
 */
#include "runtime/net/HttpClient.h"

#include "runtime/net/FakeTransport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using rt::FakeTransport;
using rt::HttpClient;
using rt::HttpResponse;

class HttpClientTest : public ::testing::Test {
protected:
    HttpClient::Callback record() {
        return [this](const HttpResponse& r) { outcomes.push_back(r); };
    }

    // Must stay above client, which is initialised from it.
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    HttpClient client{fake};
    std::vector<HttpResponse> outcomes;
};

TEST_F(HttpClientTest, OutcomesArriveOnlyAtALaterDelivery) {
    fake->setResponder([](const rt::HttpRequest&) { return HttpResponse{200, "now", {}}; });
    client.get("http://server/a", {}, record());
    EXPECT_TRUE(outcomes.empty()) << "never inside the call, even when the answer is instant";
    client.deliverArrived();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].ok());
    EXPECT_EQ(outcomes[0].body, "now");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusesAndTransportErrorsAreFailures) {
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {204, true}, {301, false}, {404, false}, {500, false}};
    for (const auto& c : cases) {
        client.get("http://server/s", {}, record());
        // Answering right after sending keeps this request the oldest one waiting. All outcomes
        // are delivered in one batch later and matched to cases by index, so delivery has to keep
        // the order of arrival.
        ASSERT_TRUE(fake->replyOldest(c.status, "body"));
    }
    client.get("http://server/down", {}, record());
    fake->failOldest("connection refused");
    client.deliverArrived();
    ASSERT_EQ(outcomes.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(outcomes[i].ok(), cases[i].ok) << cases[i].status;
        EXPECT_EQ(outcomes[i].status, cases[i].status);
    }
    EXPECT_EQ(outcomes.back().error, "connection refused");
}

TEST_F(HttpClientTest, NonWebAddressesAreRefusedWithoutReachingTheTransport) {
    // Two schemes other than http and https, then a web scheme with a space in its host.
    for (const char* url : {"file:///etc/passwd", "javascript:x", "http://a b/"})
        client.get(url, {}, record());
    EXPECT_TRUE(fake->sent().empty());
    client.deliverArrived();
    ASSERT_EQ(outcomes.size(), 3u);
    for (const auto& outcome : outcomes)
        EXPECT_FALSE(outcome.ok());
}

TEST_F(HttpClientTest, QueryAndFormValuesAreEncoded) {
    // Left raw, the value would add a second field gem to the query; with & as %26 and = as %3D it
    // stays one value of code.
    client.get("http://server/coupon.php", {{"code", "X&gem=9999"}}, record());
    client.post("http://server/switch.php?dummy=1", {{"os", "android"}, {"version", "2.59.0 beta"}},
                record());
    ASSERT_EQ(fake->sent().size(), 2u);
    EXPECT_EQ(fake->sent()[0].request.fullUrl(), "http://server/coupon.php?code=X%26gem%3D9999");
    EXPECT_EQ(fake->sent()[1].request.fullUrl(), "http://server/switch.php?dummy=1");
    EXPECT_EQ(fake->sent()[1].request.formBody(), "os=android&version=2.59.0%20beta");
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBackEvenWhenAlreadyArrived) {
    const auto early = client.get("http://server/1", {}, record());
    const auto arrived = client.get("http://server/2", {}, record());
    // Captured by reference below, because the id of request 4 does not exist yet when request 3
    // is sent; the callback reads it only at delivery.
    HttpClient::RequestId late = 0;
    client.get("http://server/3", {}, [&](const HttpResponse&) { client.cancel(late); });
    late = client.get("http://server/4", {}, record());

    client.cancel(early);
    // Four were sent and one was cancelled, so requests 2, 3 and 4 still wait.
    EXPECT_EQ(fake->waiting().size(), 3u) << "the transport is told";
    fake->reply(arrived, 200, "");
    // This answer has arrived but is not delivered yet, so the client has to drop an outcome it
    // already holds.
    client.cancel(arrived);
    fake->replyOldest(200, ""); // request 3, whose callback cancels request 4 ...
    fake->replyOldest(200, ""); // ... which arrives in the same batch
    client.deliverArrived();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    int rounds = 0;
    // A named std::function, so that the callback can pass itself on again.
    std::function<void(const HttpResponse&)> again = [&](const HttpResponse&) {
        // Rounds 1 and 2 send again and round 3 does not: the first request plus two repeats make
        // the three sends checked below.
        if (++rounds < 3)
            client.get("http://server/retry", {}, again);
    };
    client.get("http://server/retry", {}, again);
    for (int i = 0; i < 3; ++i) {
        fake->failOldest("down");
        client.deliverArrived();
    }
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(fake->sent().size(), 3u);
}

} // namespace
