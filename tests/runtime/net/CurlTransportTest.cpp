/*
 * Runs rt::CurlTransport against a real HTTP server on the loopback address, mostly through an
 * HttpClient and, for transfers that are cut short, directly. SetUp installs the routes and starts
 * the server; a test then fills an HttpRequest and gives it to roundTrip, which sends it, waits,
 * delivers the outcome and returns it for checking. The /hold route parks its handler on a shared
 * future, so that a transfer can time out, be cancelled or lose its transport while it runs.
 * TearDown fulfils that future, which has to happen before the server member is destroyed, because
 * its destructor joins the serving thread.
 */
#include "runtime/net/CurlTransport.h"

#include "runtime/net/HttpClient.h"
#include "tests/runtime/net/LocalHttpServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::HttpClient;
using rt::HttpResponse;

class CurlTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bar separates the decoded values, so a value that spilled into another field would
        // show. A field that was not sent reads as empty: /echo?code=moved answers "moved|".
        server.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("code") + "|" + req.get_param_value("n"), "text/plain");
        });
        server.server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("os") + "|" + req.get_param_value("version"), "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Pairs of a route and the path it redirects to. /loop names itself, so following it has
        // no end of its own.
        const std::pair<std::string, std::string> redirects[] = {
            {"/to-echo", "/echo?code=moved"}, {"/to-user", "/echo?code=followed"}, {"/loop", "/loop"}};
        // The handlers run on server threads after this loop is over, so from and to are copied
        // into them; references would dangle.
        for (const auto& [from, to] : redirects)
            server.server.Get(from, [this, from, to](const httplib::Request&, httplib::Response& res) {
                std::string target = server.url(to);
                // The same server, but named with user information before the host.
                if (from == "/to-user")
                    target.insert(std::string("http://").size(), "user@");
                res.set_redirect(target, 302);
            });
        // A 303 asks the client to fetch the new address with GET. /echo is registered for GET
        // alone, so a client that repeated the POST would not get the echo.
        server.server.Post("/form-moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server.url("/echo?code=after-post"), 303);
        });
        server.server.Get("/hold", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The server thread writes the set while waitUntilHeld reads it on the test
                // thread. The inner scope drops the lock before notify_all, so a woken waiter can
                // take it at once.
                std::lock_guard lock(heldMutex);
                heldTags.insert(req.get_param_value("tag"));
            }
            heldArrived.notify_all();
            // Bounded, so that a client that never lets go cannot hold the server's stop for ever.
            released.wait_for(std::chrono::seconds(20));
            res.set_content("late", "text/plain");
        });
        // A fatal failure here makes GoogleTest skip the test body, so no request goes to a port
        // that was never bound.
        ASSERT_TRUE(server.start());
    }

    void TearDown() override {
        // Lets a held handler return, so that the server can stop.
        release.set_value();
    }

    /// Sends and waits for the outcome, as a headless run does.
    HttpResponse roundTrip(rt::HttpRequest request) {
        std::optional<HttpResponse> outcome;
        // waitForArrivals only blocks until the transport has an answer; the callback runs inside
        // deliverArrived, on this thread, and fills outcome there.
        client.send(std::move(request), [&](const HttpResponse& r) { outcome = r; });
        EXPECT_TRUE(client.waitForArrivals(10s));
        client.deliverArrived();
        // If no callback ran, the caller gets status 0 and the error "no outcome" instead of an
        // empty optional.
        return outcome.value_or(HttpResponse{0, {}, "no outcome"});
    }

    /// True once the request with `tag` in its query has reached the held handler, so that a
    /// test knows its transfer is running.
    bool waitUntilHeld(const std::string& tag) {
        // The predicate is tested before the first wait, so an arrival that came before this call
        // is not missed. The result is false when 10 seconds pass without the tag.
        std::unique_lock lock(heldMutex);
        return heldArrived.wait_for(lock, 10s, [&] { return heldTags.count(tag) > 0; });
    }

    std::mutex heldMutex;
    std::condition_variable heldArrived;
    std::set<std::string> heldTags;
    // Fulfilled once, in TearDown, which wakes all /hold handlers together. It must stay above
    // released, which is initialised from it.
    std::promise<void> release;
    // Shared, because several handlers can be parked at the same time, each waiting on the same
    // state.
    std::shared_future<void> released = release.get_future().share();
    // Declared after the mutex, the tags and the future, so it is destroyed before them: handlers
    // that are still finishing use all of these until the serving thread is joined.
    testing_support::LocalHttpServer server;
    // Declared last and so destroyed first, before the server it talks to.
    HttpClient client{std::make_shared<rt::CurlTransport>()};
};

TEST_F(CurlTransportTest, GetCarriesEncodedQueryFields) {
    rt::HttpRequest request;
    request.url = server.url("/echo");
    // Sent raw, the & would end code after "A" and make n read as "evil ", and the # would cut off
    // the rest of the address.
    request.query = {{"code", "A&n=evil #1"}, {"n", "2"}};
    const HttpResponse answer = roundTrip(request);
    EXPECT_TRUE(answer.ok()) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "A&n=evil #1|2");
}

TEST_F(CurlTransportTest, PostCarriesAnEncodedForm) {
    rt::HttpRequest request;
    request.method = rt::HttpMethod::Post;
    request.url = server.url("/form?dummy=17");
    // The form travels in the body while the address keeps its own query. A raw & would start a
    // field x, and the echoed version would stop at 2.59.0.
    request.form = {{"os", "android"}, {"version", "2.59.0&x=1"}};
    const HttpResponse answer = roundTrip(request);
    EXPECT_TRUE(answer.ok()) << answer.error;
    EXPECT_EQ(answer.body, "android|2.59.0&x=1");
}

TEST_F(CurlTransportTest, FailuresOfEveryKindArriveAsFailures) {
    rt::HttpRequest missing;
    missing.url = server.url("/missing");
    const HttpResponse notFound = roundTrip(missing);
    EXPECT_FALSE(notFound.ok());
    // An HTTP error keeps the status the server sent, whereas a connection that fails has status
    // 0, as ClosedPortFails checks.
    EXPECT_EQ(notFound.status, 404);

    rt::HttpRequest redirect;
    redirect.url = server.url("/to-file");
    EXPECT_FALSE(roundTrip(redirect).ok()) << "a redirect never leaves http and https";

    rt::HttpRequest held;
    held.url = server.url("/hold");
    // Far below the 20 seconds that /hold may wait, so the request's own limit ends the transfer
    // while the handler stays parked until TearDown.
    held.timeout = 100ms;
    const HttpResponse timedOut = roundTrip(held);
    EXPECT_FALSE(timedOut.ok());
    EXPECT_EQ(timedOut.error, "timed out");
}

TEST_F(CurlTransportTest, EveryRedirectPassesTheCheckOfAFirstAddress) {
    rt::HttpRequest moved;
    moved.url = server.url("/to-echo");
    const HttpResponse followed = roundTrip(moved);
    EXPECT_TRUE(followed.ok()) << followed.error;
    EXPECT_EQ(followed.body, "moved|");

    rt::HttpRequest posted;
    posted.method = rt::HttpMethod::Post;
    posted.url = server.url("/form-moved");
    posted.form = {{"os", "android"}};
    const HttpResponse afterPost = roundTrip(posted);
    EXPECT_TRUE(afterPost.ok()) << afterPost.error;
    EXPECT_EQ(afterPost.body, "after-post|");

    // /to-user is refused for the user name before its host and /to-file for its scheme. In /loop
    // each single address is acceptable, so only the number of hops can end it.
    const std::pair<const char*, const char*> refused[] = {
        {"/to-user", "refused a redirect to a non-web address"},
        {"/to-file", "refused a redirect to a non-web address"},
        {"/loop", "too many redirects"},
    };
    for (const auto& [path, error] : refused) {
        rt::HttpRequest request;
        request.url = server.url(path);
        const HttpResponse answer = roundTrip(request);
        EXPECT_FALSE(answer.ok()) << path;
        EXPECT_EQ(answer.error, error) << path;
    }
}

TEST_F(CurlTransportTest, ClosedPortFails) {
    testing_support::LocalHttpServer closed;
    ASSERT_TRUE(closed.start());
    // Starting and stopping a server yields a port that was free a moment ago and now has no
    // listener.
    const std::string url = closed.url("/x");
    closed.server.stop();
    rt::HttpRequest request;
    request.url = url;
    // Shorter than the 10 seconds roundTrip waits, so even a connection attempt that hangs would
    // still report its failure in time.
    request.timeout = 5s;
    const HttpResponse answer = roundTrip(request);
    EXPECT_FALSE(answer.ok());
    EXPECT_EQ(answer.status, 0) << "a stopped server answers nothing, not even an error page";
}

TEST_F(CurlTransportTest, CancellingAHeldRequestEndsItWithoutACallback) {
    bool called = false;
    const auto id = client.get(server.url("/hold"), {}, [&](const HttpResponse&) { called = true; });
    // There is no wait for the handler first, so the transfer may be queued or already running
    // when the cancel comes; the result has to be the same.
    client.cancel(id);
    EXPECT_TRUE(client.waitForArrivals(10s)) << "the transfer is aborted, not left to its time-out";
    client.deliverArrived();
    EXPECT_FALSE(called);
}

/// Every way a transfer is cut short, while it waits for a free worker or while it runs: each
/// ends at once with one failure, not with the held answer or the time-out.
TEST_F(CurlTransportTest, ATransferCutShortFailsOnceAsCancelled) {
    // Counts the calls of one Done callback and keeps the first response. A promise throws on a
    // second set_value, so a repeated call only raises the count. The callback holds this object's
    // address, so the object must outlive the transport.
    struct Outcome {
        std::atomic<int> calls = 0;
        std::promise<HttpResponse> first;
        rt::Transport::Done record() {
            return [this](HttpResponse response) {
                if (calls.fetch_add(1) == 0)
                    first.set_value(std::move(response));
            };
        }
    };
    enum class Cut { CancelWhileQueued, CancelWhileRunning, DestroyWhileRunning };
    const std::pair<Cut, std::string> cuts[] = {{Cut::CancelWhileQueued, "cancelled-while-queued"},
                                                {Cut::CancelWhileRunning, "cancelled-while-running"},
                                                {Cut::DestroyWhileRunning, "destroyed-while-running"}};
    for (const auto& [cut, name] : cuts) {
        // Both outcomes are declared before the transport, so when a failed assertion leaves the
        // loop body early, the transport is destroyed first and its callbacks still find them.
        Outcome running;
        Outcome queued;
        // One worker, so that the second request surely waits behind the held first one.
        auto transport = std::make_unique<rt::CurlTransport>(rt::CurlTransport::Options{.workers = 1});
        rt::HttpRequest request;
        request.url = server.url("/hold");
        request.query = {{"tag", name}};
        transport->start(1, request, running.record());
        // Once the server has seen the tag, request 1 occupies the only worker, and request 2 can
        // do nothing but queue.
        ASSERT_TRUE(waitUntilHeld(name)) << name;
        request.query = {{"tag", name + "-second"}};
        transport->start(2, request, queued.record());

        if (cut == Cut::DestroyWhileRunning)
            transport.reset();
        else
            transport->cancel(cut == Cut::CancelWhileQueued ? 2 : 1);
        // Picks the request that was cut. The 10 second wait below is shorter than the 20 seconds
        // of /hold, so a late answer could not satisfy it.
        auto outcome = (cut == Cut::CancelWhileQueued ? queued : running).first.get_future();
        ASSERT_EQ(outcome.wait_for(10s), std::future_status::ready) << name;
        EXPECT_EQ(outcome.get().error, "cancelled") << name;

        // After a cancel this ends the request that is left: with request 2 cancelled, request 1
        // is still held and gets its single call here. After DestroyWhileRunning the pointer is
        // already empty and nothing happens. Only now are both counts final.
        transport.reset();
        EXPECT_EQ(running.calls, 1) << name;
        EXPECT_EQ(queued.calls, 1) << name;
    }
}

} // namespace
