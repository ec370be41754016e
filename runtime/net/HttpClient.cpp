/*
 * Sends requests through a transport and keeps their callbacks until the outcomes are collected.
 * An outcome, from whatever thread, goes only into the shared inbox; deliverArrived takes the
 * batch out and runs the callbacks. The mutex covers the inbox alone, so the callback table and
 * the id counter rely on send, cancel and deliverArrived being called from one thread. Cancelling
 * erases the callback, so a late outcome finds none and is dropped.
 */
#include "runtime/net/HttpClient.h"

#include "runtime/Log.h"
#include "runtime/net/Url.h"

namespace rt {

HttpClient::HttpClient(std::shared_ptr<Transport> transport) : transport_(std::move(transport)) {}

HttpClient::~HttpClient() {
    for (const auto& [id, callback] : callbacks_)
        transport_->cancel(id);
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback callback) {
    const RequestId id = nextId_++;
    callbacks_.emplace(id, std::move(callback));
    {
        std::lock_guard lock(inbox_->mutex);
        // Counted before the start: the outcome may be reported inside that call, and lowering an
        // unsigned count from 0 would wrap around.
        ++inbox_->outstanding;
    }
    auto done = [inbox = inbox_, id](HttpResponse response) {
        std::lock_guard lock(inbox->mutex);
        inbox->queue.emplace_back(id, std::move(response));
        --inbox->outstanding;
        inbox->arrived.notify_all();
    };
    const std::string address = request.fullUrl();
    if (!Url::isWebAddress(address)) {
        // Not logged in full: an address may carry a key in its query.
        Log::warning("http: refused a request to a non-web address (scheme \"" + Url::scheme(address) +
                     "\")");
        done(HttpResponse{0, {}, "refused: not an http or https address"});
        return id;
    }
    transport_->start(id, request, std::move(done));
    return id;
}

HttpClient::RequestId HttpClient::get(std::string url, HttpFields query, Callback callback) {
    HttpRequest request;
    request.url = std::move(url);
    request.query = std::move(query);
    return send(std::move(request), std::move(callback));
}

HttpClient::RequestId HttpClient::post(std::string url, HttpFields form, Callback callback) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.form = std::move(form);
    return send(std::move(request), std::move(callback));
}

void HttpClient::cancel(RequestId id) {
    if (callbacks_.erase(id) > 0)
        transport_->cancel(id);
}

void HttpClient::deliverArrived() {
    std::vector<std::pair<RequestId, HttpResponse>> arrived;
    {
        std::lock_guard lock(inbox_->mutex);
        // Swapping the batch out lets callbacks send again without a deadlock on the inbox; what
        // arrives meanwhile waits for the next call.
        arrived.swap(inbox_->queue);
    }
    for (auto& [id, response] : arrived) {
        // Looked up one by one: a callback may cancel a request whose outcome is in this batch.
        auto it = callbacks_.find(id);
        if (it == callbacks_.end())
            continue;
        Callback callback = std::move(it->second);
        callbacks_.erase(it);
        if (callback)
            callback(response);
    }
}

bool HttpClient::waitForArrivals(std::chrono::milliseconds limit) {
    std::unique_lock lock(inbox_->mutex);
    // A cancelled request still counts here until the transport reports its outcome.
    return inbox_->arrived.wait_for(lock, limit, [&] { return inbox_->outstanding == 0; });
}

} // namespace rt
