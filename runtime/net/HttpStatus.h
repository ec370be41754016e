#pragma once

#include "runtime/net/HttpResponse.h"

namespace rt {

/// The one rule for what counts as a successful answer, shared by every transport.
class HttpStatus final {
public:
    HttpStatus() = delete;

    static bool isSuccess(int status) { return status >= 200 && status <= 299; }
    /// Marks an answer with an error status as a failure ("HTTP 404"); keeps status and body.
    static HttpResponse classify(HttpResponse response);
};

} // namespace rt
