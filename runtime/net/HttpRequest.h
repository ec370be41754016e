#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class HttpMethod { Get, Post };

/// Name/value pairs of a query string or a form, in the order they are sent. Values are plain
/// text: the client encodes them, so no value can add a field or change the address.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

/// One web request. Only http and https addresses are sent; anything else fails.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    /// The address without the fields of `query` (it may carry a query of its own).
    std::string url;
    /// Appended to the address, encoded.
    HttpFields query;
    /// The body of a POST, sent as an encoded form.
    HttpFields form;
    /// The longest the whole exchange may take before it counts as failed.
    std::chrono::milliseconds timeout{15000};

    /// The address as sent: `url` with the encoded `query` appended.
    std::string fullUrl() const;
    /// The encoded form body.
    std::string formBody() const;
};

} // namespace rt
