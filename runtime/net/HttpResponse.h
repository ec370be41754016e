#pragma once

#include <string>

namespace rt {

/// The outcome of one web request: an answer, or a failure with its reason.
/// An answer with an HTTP error status is a failure that still carries its status and body.
struct HttpResponse {
    /// The HTTP status; 0 when no answer came.
    int status = 0;
    std::string body;
    /// Empty for a successful answer, otherwise why the request failed.
    std::string error;

    bool ok() const { return error.empty(); }
};

} // namespace rt
