#pragma once

#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"

#include <cstdint>
#include <functional>

namespace rt {

/// What carries web requests for the HttpClient: libcurl (CurlTransport) or a script of the
/// test's (FakeTransport).
///
/// A transport calls `done` exactly once for every started request, from any thread and even
/// from inside `start`, also after `cancel` (with a failure). The client turns that into a
/// delivery on the main thread on a later turn, so a transport need not care about threads.
class Transport {
public:
    using Id = std::uint64_t;
    using Done = std::function<void(HttpResponse)>;

    virtual ~Transport() = default;

    virtual void start(Id id, const HttpRequest& request, Done done) = 0;
    /// Ends a request early; unknown or finished ids are ignored.
    virtual void cancel(Id id) = 0;
};

} // namespace rt
