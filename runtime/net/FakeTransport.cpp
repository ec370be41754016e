/*
 * Records each request and lets the caller decide its outcome, with no threads or network. A
 * request the responder leaves unanswered has its callback kept by id until a reply, a failure or
 * a cancel takes it out. Answers are classified by their status, while failures carry status 0.
 */
#include "runtime/net/FakeTransport.h"

#include "runtime/net/HttpStatus.h"

namespace rt {

void FakeTransport::start(Id id, const HttpRequest& request, Done done) {
    sent_.push_back({id, request});
    if (responder_) {
        if (auto answer = responder_(request)) {
            done(HttpStatus::classify(std::move(*answer)));
            return;
        }
    }
    waiting_.emplace(id, std::move(done));
}

void FakeTransport::cancel(Id id) {
    fail(id, "cancelled");
}

std::vector<FakeTransport::Sent> FakeTransport::waiting() const {
    std::vector<Sent> out;
    // Walks the sent list because the map is ordered by id, not by start.
    for (const auto& sent : sent_)
        if (waiting_.contains(sent.id))
            out.push_back(sent);
    return out;
}

bool FakeTransport::reply(Id id, int status, std::string body) {
    auto it = waiting_.find(id);
    if (it == waiting_.end())
        return false;
    // Taken out before the call, so the callback can start or settle other requests and a second
    // reply to this id finds nothing.
    Done done = std::move(it->second);
    waiting_.erase(it);
    done(HttpStatus::classify(HttpResponse{status, std::move(body), {}}));
    return true;
}

bool FakeTransport::fail(Id id, std::string error) {
    auto it = waiting_.find(id);
    if (it == waiting_.end())
        return false;
    Done done = std::move(it->second);
    waiting_.erase(it);
    done(HttpResponse{0, {}, std::move(error)});
    return true;
}

bool FakeTransport::replyOldest(int status, std::string body) {
    const auto queue = waiting();
    return !queue.empty() && reply(queue.front().id, status, std::move(body));
}

bool FakeTransport::failOldest(std::string error) {
    const auto queue = waiting();
    return !queue.empty() && fail(queue.front().id, std::move(error));
}

} // namespace rt
