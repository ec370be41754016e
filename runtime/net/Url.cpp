/*
 * Escapes text for queries, joins fields to an address and checks that an address is a web one.
 * Both field builders rest on encode, and isWebAddress starts from what scheme returns. The
 * functions work byte by byte and keep no state.
 */
#include "runtime/net/Url.h"

#include <cctype>

namespace rt {

std::string Url::encode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char may be negative, which isalnum must not be given.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            // A space (0x20) becomes "%20"; a multi-byte UTF-8 character gets one triple per byte.
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0x0f]);
        }
    }
    return out;
}

std::string Url::encodeFields(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty())
            out.push_back('&');
        out += encode(name);
        out.push_back('=');
        out += encode(value);
    }
    return out;
}

std::string Url::appendQuery(std::string_view url, const HttpFields& fields) {
    if (fields.empty())
        return std::string(url);
    // With y=2, "a?x=1#top" becomes "a?x=1&y=2#top". Without a '#', hash is npos and base is the
    // whole address.
    const auto hash = url.find('#');
    const std::string_view base = url.substr(0, hash);
    std::string out(base);
    if (base.find('?') == std::string_view::npos)
        out.push_back('?');
    else if (base.back() != '?' && base.back() != '&')
        out.push_back('&');
    out += encodeFields(fields);
    if (hash != std::string_view::npos)
        out += url.substr(hash);
    return out;
}

std::string Url::scheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme;
    // The first character must be a letter, so "a/b:c" and "1a:b" have no scheme.
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const bool valid =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!valid)
            return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

bool Url::isWebAddress(std::string_view url) {
    const std::string s = scheme(url);
    if (s != "http" && s != "https")
        return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    const std::string_view rest = url.substr(s.size() + 1);
    if (rest.substr(0, 2) != "//")
        return false;
    // "//host/p" gives 6 - 2 = 4 characters, "host". With no delimiter, npos - 2 is still large
    // enough for substr to take the rest.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // A user-info part ("https://good.example@evil.example") hides the real host from a reader.
    return !authority.empty() && authority.find('@') == std::string_view::npos && authority.front() != ':';
}

} // namespace rt
