#pragma once

#include "runtime/net/Transport.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace rt {

/// A transport driven by the test: requests wait until the test answers or fails them, or an
/// installed responder answers them at once. Nothing leaves the process. Test thread only.
class FakeTransport final : public Transport {
public:
    struct Sent {
        Id id;
        HttpRequest request;
    };
    /// Answers a request as it is started, or leaves it waiting by giving no answer.
    using Responder = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    void start(Id id, const HttpRequest& request, Done done) override;
    void cancel(Id id) override;

    /// Every request started so far, oldest first.
    const std::vector<Sent>& sent() const { return sent_; }
    /// Requests still waiting for the test, oldest first.
    std::vector<Sent> waiting() const;

    /// Answers a waiting request; a status outside 200..299 makes it a failure. False for an
    /// id that is not waiting.
    bool reply(Id id, int status, std::string body);
    /// Fails a waiting request without an answer (a refused connection, a time-out).
    bool fail(Id id, std::string error);
    /// Answers or fails the oldest waiting request.
    bool replyOldest(int status, std::string body);
    bool failOldest(std::string error);

    void setResponder(Responder responder) { responder_ = std::move(responder); }

private:
    std::vector<Sent> sent_;
    std::map<Id, Done> waiting_;
    Responder responder_;
};

} // namespace rt
