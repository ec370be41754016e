#pragma once

#include "runtime/net/HttpRequest.h"

#include <string>
#include <string_view>

namespace rt {

/// Helpers for building and checking web addresses from outside text.
class Url final {
public:
    Url() = delete;

    /// Percent-encodes everything but the unreserved characters (letters, digits, "-._~"),
    /// so the result is inert in any part of an address or a form.
    static std::string encode(std::string_view text);
    /// "a=1&b=2" with both names and values encoded.
    static std::string encodeFields(const HttpFields& fields);
    /// Adds encoded fields to an address, before any fragment, with "?" or "&" as needed.
    static std::string appendQuery(std::string_view url, const HttpFields& fields);
    /// The scheme in lower case ("https"), or empty when the text has none.
    static std::string scheme(std::string_view url);
    /// True for an http or https address with a host and no white space or control characters.
    static bool isWebAddress(std::string_view url);
};

} // namespace rt
