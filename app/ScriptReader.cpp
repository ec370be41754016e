/*
 * Reads a script stream line by line, splits each line that holds a command into arguments, and
 * converts single arguments to checked numbers. next() feeds lines to split(), while coordinate()
 * and duration() both narrow number() to a range. Only next() moves the stream and the line count;
 * the rest of the parsing is static and needs no reader.
 */
#include "ScriptReader.h"

#include "EchoText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <sstream>
#include <stdexcept>

namespace {

// Whole bounds print in full, so the 30-day limit reads 2592000000 and not 2.592e+09; below 1e15
// the cast to 64 bits can't overflow.
std::string shown(double bound) {
    if (std::abs(bound) < 1e15 && bound == std::trunc(bound))
        return std::to_string(static_cast<std::int64_t>(bound));
    std::ostringstream text;
    text << bound;
    return text.str();
}

} // namespace

bool ScriptReader::next(Args& args) {
    std::string text;
    while (std::getline(in_, text)) {
        // Skipped lines count too, so the number matches the file.
        ++line_;
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#')
            continue;
        if (text.back() == '\r')
            text.pop_back();
        args = split(text.substr(first));
        if (!args.empty())
            return true;
    }
    return false;
}

ScriptReader::Args ScriptReader::split(const std::string& line) {
    Args args;
    std::string current;
    // `any` records that quotes were seen, so "" gives an empty argument; a"b c"d gives the single
    // argument ab cd.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == '\\' && quoted && i + 1 < line.size()) {
            current += line[++i];
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any || !current.empty())
                args.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (quoted)
        throw std::invalid_argument("a quoted argument is not closed");
    if (any || !current.empty())
        args.push_back(current);
    return args;
}

double ScriptReader::number(const std::string& text, const char* what, double min, double max) {
    double value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " must be a finite number, not " +
                                    EchoText::quoted(text));
    if (value < min || value > max)
        throw std::invalid_argument(std::string(what) + " must be from " + shown(min) + " to " + shown(max) +
                                    ", not " + EchoText::quoted(text));
    return value;
}

double ScriptReader::coordinate(const std::string& text, const char* what) {
    return number(text, what, -MAX_COORDINATE, MAX_COORDINATE);
}

std::chrono::milliseconds ScriptReader::duration(const std::string& text) {
    const double ms = number(text, "a time in ms", 0, static_cast<double>(MAX_DURATION.count()));
    // The cast drops a fraction: 16.9 becomes 16 ms.
    return std::chrono::milliseconds(static_cast<std::int64_t>(ms));
}
