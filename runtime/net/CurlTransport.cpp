/*
 * Runs each web request as a blocking libcurl transfer on one of a fixed set of worker threads. A
 * started request is queued, a worker takes the oldest, performs it with its redirects and hands
 * the outcome to the request's callback on that worker's thread. One mutex guards the queue, the
 * table of running transfers and the stop flag; callbacks run outside it, so they can start or
 * cancel requests without a deadlock. Cancelling removes a queued request at once but only raises
 * a flag for a running one.
 */
#include "runtime/net/CurlTransport.h"

#include "runtime/net/HttpStatus.h"
#include "runtime/net/Url.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <memory>

namespace rt {

namespace {

constexpr int kMaxRedirects = 5;

struct Sink {
    std::string body;
    std::size_t limit;
    bool overflow = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // With a limit of 10 and 8 bytes held, a block of 3 is refused whole, while a block of 2 fills
    // the sink exactly and passes.
    if (sink->body.size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0; // makes curl stop with a write error
    }
    sink->body.append(data, bytes);
    return bytes;
}

// curl calls this during a transfer and stops on a nonzero return, so an abort takes effect at the
// next call, not immediately.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

} // namespace

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : options_(std::move(options)) {
    // Not thread-safe in older libcurl, so done once here on the constructing thread.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    // At least one worker, or queued requests would never be taken up.
    const std::size_t count = std::max<std::size_t>(options_.workers, 1);
    for (std::size_t i = 0; i < count; ++i)
        workers_.emplace_back([this] { work(); });
}

CurlTransport::~CurlTransport() {
    std::deque<Job> unstarted;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Taken out under the lock but reported only after the joins, so these callbacks run
        // without the mutex and after all the workers have ended.
        unstarted.swap(queue_);
        for (auto& [id, abort] : running_)
            abort->store(true);
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
    for (auto& job : unstarted)
        job.done(HttpResponse{0, {}, "cancelled"});
}

void CurlTransport::start(Id id, const HttpRequest& request, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{id, request, std::move(done)});
    }
    wake_.notify_one();
}

void CurlTransport::cancel(Id id) {
    Done cancelled;
    {
        std::lock_guard lock(mutex_);
        if (auto it = running_.find(id); it != running_.end()) {
            // The worker still reports the outcome, and a transfer that finishes before curl sees
            // the flag can still succeed.
            it->second->store(true);
            return;
        }
        auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Job& job) { return job.id == id; });
        if (it == queue_.end())
            return;
        cancelled = std::move(it->done);
        queue_.erase(it);
    }
    cancelled(HttpResponse{0, {}, "cancelled"});
}

void CurlTransport::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            // Leaving the queue and entering the running table happen under one lock, so a cancel
            // arriving at this moment cannot miss the job.
            running_.emplace(job.id, job.abort);
        }
        HttpResponse response = perform(job);
        {
            std::lock_guard lock(mutex_);
            running_.erase(job.id);
        }
        job.done(std::move(response));
    }
}

HttpResponse CurlTransport::perform(const Job& job) const {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        return HttpResponse{0, {}, "cannot start a transfer"};
    CURL* e = easy.get();
    std::string url = job.request.fullUrl();
    Sink sink{{}, options_.maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by curl, so that each new address passes the same check
    // as a first one (curl would follow one that carries user information, for instance).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its time-outs, which does not work well with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, job.abort.get());
    const std::string form = job.request.formBody();
    if (job.request.method == HttpMethod::Post)
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, form.c_str());

    // The time-out covers the whole chain of redirects.
    const auto deadline = std::chrono::steady_clock::now() + job.request.timeout;
    for (int hop = 0;; ++hop) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // curl reads a time-out of 0 as no limit, so a spent budget must end here. With 15000 ms
        // allowed and 4000 used by the first hop, the second gets 11000.
        if (left.count() <= 0)
            return HttpResponse{0, {}, "timed out"};
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        // The body of a redirect must not end up in front of the final answer or count against its
        // limit.
        sink.body.clear();
        errorText[0] = '\0';

        const CURLcode code = curl_easy_perform(e);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
            std::string reason;
            // An abort and a full sink both reach this point as curl errors, so their own flags
            // are asked before the code is.
            if (job.abort->load())
                reason = "cancelled";
            else if (sink.overflow)
                reason = "answer too large";
            else if (code == CURLE_OPERATION_TIMEDOUT)
                reason = "timed out";
            else
                reason = errorText[0] ? errorText : curl_easy_strerror(code);
            return HttpResponse{static_cast<int>(status), {}, reason};
        }
        char* location = nullptr;
        curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
        // A 3xx without a target, such as a plain 304, ends the chain here too, and classify marks
        // it as failed.
        if (status < 300 || status >= 400 || !location)
            return HttpStatus::classify(HttpResponse{static_cast<int>(status), std::move(sink.body), {}});
        // hop equals the redirects already followed: five are followed and a sixth gives up.
        if (hop >= kMaxRedirects)
            return HttpResponse{static_cast<int>(status), {}, "too many redirects"};
        if (!Url::isWebAddress(location))
            return HttpResponse{static_cast<int>(status), {}, "refused a redirect to a non-web address"};
        // The handle owns the memory behind location, so the address is copied before the next
        // transfer.
        url = location;
        // As browsers do: 303, and 301/302 after a form, go on as a plain GET.
        if (status == 303 || ((status == 301 || status == 302) && job.request.method == HttpMethod::Post))
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
}

} // namespace rt
