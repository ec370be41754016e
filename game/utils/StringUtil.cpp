#include "game/utils/StringUtil.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace game {

namespace {

// The band limits 10^(3k) as the compiler reads the literals: correctly rounded, which pow does
// not promise. Index k is the lower limit of band k.
constexpr std::array<double, 39> kBandLimit = {
    1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24,  1e27,  1e30,  1e33,  1e36,
    1e39, 1e42, 1e45, 1e48, 1e51, 1e54, 1e57, 1e60, 1e63,  1e66,  1e69,  1e72,  1e75,
    1e78, 1e81, 1e84, 1e87, 1e90, 1e93, 1e96, 1e99, 1e102, 1e105, 1e108, 1e111, 1e114,
};
constexpr int kLastLetterBand = 37;
constexpr int kTopBand = 38;

char bandSuffix(int k) {
    if (k <= 26)
        return static_cast<char>('a' + (k - 1));
    if (k <= kLastLetterBand)
        return static_cast<char>('A' + (k - 27));
    return '?';
}

/// Splits a number text into its mantissa and its exponent part ("1.5e+21" -> "1.5", "e+21"), so
/// that cutting decimals never reaches into the exponent.
std::pair<std::string, std::string> splitExponent(const std::string& text) {
    const auto e = text.find('e');
    if (e == std::string::npos)
        return {text, {}};
    return {text.substr(0, e), text.substr(e)};
}

} // namespace

std::string StringUtil::numberText(double n) {
    if (std::isnan(n))
        return "NaN";
    if (std::isinf(n))
        return n > 0 ? "Infinity" : "-Infinity";
    if (n == 0)
        return "0"; // also for -0, which reads back equal

    // Shortest round-trip digits in scientific form, e.g. "-1.2345e-07".
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), n, std::chars_format::scientific);
    const std::string_view sci(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    const bool negative = sci.front() == '-';
    const auto ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    const auto expText = sci.substr(ePos + 1);
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0), expText.data() + expText.size(),
                    exponent);

    // The value is 0.d1d2…dk × 10^point.
    const int count = static_cast<int>(digits.size());
    const int point = exponent + 1;
    std::string out = negative ? "-" : "";
    if (count <= point && point <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(point - count), '0');
    } else if (0 < point && point <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits.front();
        if (count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    }
    return out;
}

std::string StringUtil::numberShotString(double n) {
    // Non-finite amounts must never reach the truncation below; NaN and +Inf land in the top band
    // as a zero, -Inf mirrors it.
    if (std::isnan(n) || n == INFINITY)
        return "0?";
    if (n == -INFINITY)
        return "-0?";

    if (n < 10) {
        auto [mantissa, exponent] = splitExponent(numberText(n));
        const auto dot = mantissa.find('.');
        if (dot != std::string::npos && mantissa.size() > dot + 3)
            mantissa.resize(dot + 3);
        return mantissa + exponent;
    }
    if (n < 1000) {
        auto text = numberText(n);
        const auto dot = text.find('.');
        if (dot != std::string::npos)
            text.resize(dot);
        return text;
    }

    int k = kTopBand;
    for (int band = 1; band <= kLastLetterBand; ++band) {
        if (n < kBandLimit[static_cast<std::size_t>(band + 1)]) {
            k = band;
            break;
        }
    }

    // The order of these three steps is part of the rule: 1,150 gives 114.99999999999999 here
    // and so shows 1.14a.
    const double q = n / kBandLimit[static_cast<std::size_t>(k)];
    const double h = std::trunc(q * 100);
    const double v = h / 100;

    // Only a top-band quotient of 1e21 or more is written in exponent form; its hundredths lie
    // far below its last digit, so its mantissa is cut to two decimals like a small amount's.
    auto [mantissa, exponent] = splitExponent(numberText(v));
    const auto dot = mantissa.find('.');
    if (dot != std::string::npos && mantissa.size() == dot + 2)
        mantissa += '0';
    else if (dot != std::string::npos && mantissa.size() > dot + 3)
        mantissa.resize(dot + 3);
    return mantissa + exponent + bandSuffix(k);
}

std::string StringUtil::regTime(std::uint32_t n) {
    auto text = std::to_string(n);
    if (n < 10)
        text.insert(text.begin(), '0');
    return text;
}

namespace {

/// The length of the space that starts at `at`, 0 when there is none.
std::size_t spaceAt(const std::string& text, std::size_t at) {
    static constexpr std::string_view WIDE_SPACES[] = {"\u00A0", "\u3000"};
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return 1;
    for (std::string_view space : WIDE_SPACES)
        if (std::string_view(text).substr(at).starts_with(space))
            return space.size();
    return 0;
}

/// The length of the space that ends just before `end`, 0 when there is none.
std::size_t spaceBefore(const std::string& text, std::size_t end) {
    for (std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{3}})
        if (length <= end && spaceAt(text, end - length) == length)
            return length;
    return 0;
}

} // namespace

std::string StringUtil::trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t space = spaceAt(text, begin);
        if (space == 0)
            break;
        begin += space;
    }
    while (end > begin) {
        const std::size_t space = spaceBefore(text, end);
        if (space == 0)
            break;
        end -= space;
    }
    return text.substr(begin, end - begin);
}

} // namespace game
