/*
 * Runs tables of inputs through the Url helpers for percent-encoding, adding query fields and
 * telling web addresses from others. Rows are independent, and a failure prints its input.
 */
#include "runtime/net/Url.h"

#include <gtest/gtest.h>

namespace {

using rt::Url;

// Encoding works on bytes, so the two UTF-8 bytes C3 A9 become %C3%A9. A space gives %20, not a
// plus sign.
TEST(UrlTest, EncodingKeepsOutsideTextInert) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"ABCxyz019-._~", "ABCxyz019-._~"}, {"a b", "a%20b"},
        {"x&admin=1", "x%26admin%3D1"},     {"#frag?q", "%23frag%3Fq"},
        {"../../etc", "..%2F..%2Fetc"},     {"\r\n", "%0D%0A"},
        {"caf\xc3\xa9", "caf%C3%A9"},       {"+%", "%2B%25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url::encode(c.text), c.encoded) << c.text;
}

// The joint is ? without a query, & after an existing one and nothing after a bare ?. The & inside
// a value becomes %26, or it would start a new field.
TEST(UrlTest, AppendQueryJoinsCorrectlyAndKeepsTheFragmentLast) {
    const rt::HttpFields fields{{"code", "a&b"}, {"n", "1"}};
    const struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"http://h/p", "http://h/p?code=a%26b&n=1"},
        {"http://h/p?dummy=5", "http://h/p?dummy=5&code=a%26b&n=1"},
        {"http://h/p?", "http://h/p?code=a%26b&n=1"},
        {"http://h/p#top", "http://h/p?code=a%26b&n=1#top"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url::appendQuery(c.url, fields), c.expected) << c.url;
    EXPECT_EQ(Url::appendQuery("http://h/p", {}), "http://h/p");
}

// The scheme's case does not matter, but // and a host are required.
TEST(UrlTest, OnlyPlainWebAddressesPass) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com", true},
        {"HTTPS://example.com/a?b=c#d", true},
        {"http://127.0.0.1:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:a@b.c", false},
        {"https:example.com", false},
        {"https://", false},
        {"https://good.example@evil.example/", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"", false},
        {"example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url::isWebAddress(c.url), c.web) << c.url;
    EXPECT_EQ(Url::scheme("HtTp://x"), "http");
    // A scheme cannot begin with a digit, so none is found.
    EXPECT_EQ(Url::scheme("1http://x"), "");
}

} // namespace
