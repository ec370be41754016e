#pragma once

#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"
#include "runtime/net/Transport.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace rt {

/// Asynchronous web requests for the main thread.
///
/// `send` never calls back inside the call: the outcome (an answer, or a failure, an HTTP error
/// status included) is handed over by `deliverArrived()`, which the frame loop calls on the
/// main thread after each frame. Addresses other than http and https are refused and fail the
/// same way. Owns its transport; the transport may outlive it (arrivals then go nowhere).
class HttpClient final {
public:
    using RequestId = Transport::Id;
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(std::shared_ptr<Transport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; `callback` runs once, on a later `deliverArrived()`, unless cancelled.
    RequestId send(HttpRequest request, Callback callback);
    RequestId get(std::string url, HttpFields query, Callback callback);
    RequestId post(std::string url, HttpFields form, Callback callback);
    /// Drops a request: its callback never runs. Unknown or delivered ids are ignored.
    void cancel(RequestId id);

    /// Runs the callbacks of every request whose outcome has arrived, in arrival order.
    void deliverArrived();
    /// Requests sent and not yet delivered or cancelled.
    std::size_t pendingCount() const { return callbacks_.size(); }
    /// Blocks until every pending request's outcome has arrived or `limit` of real time has
    /// passed; true when all have arrived. For headless runs that must not outrun the network.
    bool waitForArrivals(std::chrono::milliseconds limit);

    Transport& transport() { return *transport_; }

private:
    /// Shared with the transport's callbacks, which may run on other threads and after the
    /// client is gone.
    struct Inbox {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::pair<RequestId, HttpResponse>> queue;
        std::size_t outstanding = 0;
    };

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::shared_ptr<Transport> transport_;
    RequestId nextId_ = 1;
    std::map<RequestId, Callback> callbacks_;
};

} // namespace rt
