#pragma once

#include <atomic>
#include <httplib.h>
#include <string>
#include <thread>

namespace testing_support {

/// A real HTTP server on 127.0.0.1 at a free port, for the length of a test. Handlers are set
/// on `server` before `start()`.
class LocalHttpServer final {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() {
        server.stop();
        if (thread_.joinable())
            thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// Binds and starts serving; the socket listens once this returns, so requests may be sent
    /// at once, and `server.stop()` ends the serving loop from then on.
    bool start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            return false;
        thread_ = std::thread([this] {
            server.listen_after_bind();
            finished_ = true;
        });
        // The server only stops a loop it already sees running: a stop that comes before the
        // new thread gets there is lost, the loop then serves on and the join never returns.
        while (!server.is_running() && !finished_)
            std::this_thread::yield();
        return !finished_;
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server;

private:
    int port_ = 0;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

} // namespace testing_support
