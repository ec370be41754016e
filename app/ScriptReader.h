#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

/// The text side of an automation script: lines into commands and their arguments, and
/// arguments into numbers a command can use without further checks.
///
/// Blank lines and lines starting with '#' are skipped; a carriage return before the line end
/// is dropped. Arguments are split at spaces and tabs; double quotes keep spaces and a
/// backslash inside quotes takes the next character as it is. Every failure is a
/// std::invalid_argument whose message quotes at most a readable piece of the script.
class ScriptReader final {
public:
    using Args = std::vector<std::string>;

    /// Far more virtual time than any script needs, and far from the clock's limits.
    static constexpr std::chrono::milliseconds MAX_DURATION = std::chrono::days(30);
    /// Design units: far outside the 640 x 960 stage, far inside what the geometry can take.
    static constexpr double MAX_COORDINATE = 1e6;

    explicit ScriptReader(std::istream& in) : in_(in) {}

    /// The next command, split; false at the end of the script.
    bool next(Args& args);
    /// The number of the line last read, from 1.
    int line() const { return line_; }

    static Args split(const std::string& line);
    /// A finite number within [min, max], or an error naming `what`.
    static double number(const std::string& text, const char* what, double min, double max);
    static double coordinate(const std::string& text, const char* what);
    /// A duration in whole milliseconds, from 0 to MAX_DURATION.
    static std::chrono::milliseconds duration(const std::string& text);

private:
    std::istream& in_;
    int line_ = 0;
};
