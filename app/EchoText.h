#pragma once

#include <cstddef>
#include <string>

/// Outside text echoed in an error line (an argument, a script line) is cut to a readable
/// length: a line of megabytes must not come back whole.
class EchoText final {
public:
    EchoText() = delete;

    static constexpr std::size_t DEFAULT_LIMIT = 60;

    /// At most `limit` bytes of `text`, cut at a whole UTF-8 character and marked with "...".
    static std::string cut(std::string text, std::size_t limit = DEFAULT_LIMIT);
    /// The cut text in single quotes.
    static std::string quoted(const std::string& text) { return "'" + cut(text) + "'"; }
};
