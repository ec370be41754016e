#pragma once

#include "runtime/net/Transport.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

/// Web requests over libcurl on a few worker threads.
///
/// Only http and https are spoken, also across redirects, so an address from outside can never
/// reach a file or another protocol. Each request has its own time-out; answers are capped in
/// size. The destructor aborts transfers in flight and joins the workers; requests it aborts
/// or never started are reported as failed.
class CurlTransport final : public Transport {
public:
    struct Options {
        std::size_t workers = 4;
        std::string userAgent = "rt-http/1";
        /// Larger answers fail instead of filling memory.
        std::size_t maxBodyBytes = 16 * 1024 * 1024;
    };

    CurlTransport();
    explicit CurlTransport(Options options);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(Id id, const HttpRequest& request, Done done) override;
    void cancel(Id id) override;

private:
    struct Job {
        Id id;
        HttpRequest request;
        Done done;
        std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
    };

    void work();
    HttpResponse perform(const Job& job) const;

    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    /// Abort flags of the transfers running now.
    std::map<Id, std::shared_ptr<std::atomic<bool>>> running_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace rt
