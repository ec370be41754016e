/*
 * Checks the text helpers with tables of inputs and expected strings. numberText is the full form
 * of a double, and numberShotString is the short form with a letter for each power of one
 * thousand. Several expected values look one hundredth too small because the short form cuts
 * digits and does not round. The remaining tests cover two-digit padding and the trimming of
 * Unicode spaces.
 */
#include "game/utils/StringUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace game {
namespace {

// One amount and its expected text, shared by the number tests.
struct TextCase {
    double n;
    const char* text;
};

TEST(StringUtilNumberText, ShortestRoundTripInEitherLayout) {
    // The plain layout runs from 0.000001 up to just below 1e21, and outside that range an
    // exponent appears. The digits are the fewest that read back as the same double, so 0.1 + 0.2
    // shows all seventeen, and negative zero loses its sign.
    const TextCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-5.678, "-5.678"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123.5, "123.5"},
        {0.000001, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {1e20, "100000000000000000000"},
        {1.2345e20, "123450000000000000000"},
        {1e21, "1e+21"},
        {-1.5e21, "-1.5e+21"},
        {1e114, "1e+114"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {NAN, "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::numberText(c.n), c.text) << "for " << c.text;
}

TEST(StringUtilNumberShotString, BandsSuffixesAndTruncation) {
    // A whole quotient has no decimals, others have two: 1500 gives "1.50a", while 1001 is cut to
    // 1.00 and shows "1a". The double for 1.15 lies just below it, so 1150 gives "1.14a", and 2.3
    // likewise turns 2300000000 into "2.29c".
    const TextCase cases[] = {
        // Below 10: the text cut to two decimals, never rounded.
        {0, "0"},
        {0.5, "0.5"},
        {1.005, "1.00"},
        {9.999, "9.99"},
        {0.1 + 0.2, "0.30"},
        // Plain band: the whole part.
        {10, "10"},
        {99.9, "99"},
        {999.99, "999"},
        // Letter bands: truncated to hundredths in doubles.
        {1000, "1a"},
        {1001, "1a"},
        {1150, "1.14a"},
        {1234, "1.23a"},
        {1500, "1.50a"},
        {1999, "1.99a"},
        {12345, "12.34a"},
        {999999, "999.99a"},
        {1000000, "1b"},
        {1100000, "1.10b"},
        {2300000000, "2.29c"},
        {1e78, "1z"},
        {1e80, "100z"},
        {1e81, "1A"},
        {1e111, "1K"},
        {1e113, "100K"},
        // Top band, with no upper bound.
        {1e114, "1?"},
        {1.5e114, "1.50?"},
        {2.1e121, "21000000?"},
        // Negatives never get a suffix.
        {-5.678, "-5.67"},
        {-1234.5678, "-1234.56"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::numberShotString(c.n), c.text) << "for " << c.text;
}

TEST(StringUtilNumberShotString, ExponentFormIsCutInItsDigitsOnly) {
    // The cut must leave the exponent alone: 1.23456e-7 becomes "1.23e-7". Cutting the whole text
    // after two decimals would lose the "e-7" and show a tiny amount as 1.23.
    const TextCase cases[] = {
        {1e-7, "1e-7"},
        {1.23456e-7, "1.23e-7"},
        {-1.5e21, "-1.5e+21"},
        {-1.23456e25, "-1.23e+25"},
        // A top-band quotient beyond 1e21 keeps its exponent whole: its zero goes in front of it
        // and its mantissa is cut to hundredths (1e140 / 1e114 lies just below 1e26 in doubles).
        {1e140, "9.99e+25?"},
        {1.5e140, "1.50e+26?"},
        {1.2345e140, "1.23e+26?"},
        {std::numeric_limits<double>::max(), "1.79e+194?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::numberShotString(c.n), c.text) << "for " << c.text;
}

TEST(StringUtilNumberShotString, NonFiniteAmountsGiveAShortMark) {
    // numberText would give words here; the short form gives a zero with the top band's mark, and
    // only negative infinity keeps a sign.
    EXPECT_EQ(StringUtil::numberShotString(NAN), "0?");
    EXPECT_EQ(StringUtil::numberShotString(INFINITY), "0?");
    EXPECT_EQ(StringUtil::numberShotString(-INFINITY), "-0?");
}

TEST(StringUtilNumberShotString, EveryBandBoundaryStartsTheNextSuffix) {
    // Walk the powers of one thousand by multiplication, independent of the literals the code uses.
    const std::string suffixes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJK?";
    for (std::size_t k = 1; k <= suffixes.size(); ++k) {
        // k = 1 is 1e3 with suffix a, k = 26 is 1e78 with z, k = 27 is 1e81 with A, and k = 38 is
        // 1e114 with the question mark.
        const double limit = std::stod("1e" + std::to_string(3 * k));
        EXPECT_EQ(StringUtil::numberShotString(limit), std::string("1") + suffixes[k - 1]) << "k " << k;
        // nextafter gives the largest double below the limit, which must still carry the previous
        // suffix. Below 1000 there is none, so "999" ends in the digit 9.
        EXPECT_EQ(StringUtil::numberShotString(std::nextafter(limit, 0.0)).back(),
                  k == 1 ? '9' : suffixes[k - 2])
            << "just below k " << k;
    }
}

TEST(StringUtilRegTime, AtLeastTwoDigits) {
    // Two digits are a minimum and not a width: 100 stays whole, and so does the largest 32-bit
    // value.
    const struct {
        std::uint32_t n;
        const char* text;
    } cases[] = {{0, "00"},  {5, "05"},  {9, "09"},    {10, "10"},
                 {59, "59"}, {60, "60"}, {100, "100"}, {4294967295u, "4294967295"}};
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::regTime(c.n), c.text);
}

TEST(StringUtilTrimmed, DropsTheSpacesAtBothEndsOnly) {
    // Tabs, line breaks, the no-break space and the ideographic space count as spaces, while the
    // one inside "Mr Lemon" stays. The accented letter takes several bytes in UTF-8 and must come
    // back whole, which a bytewise trim could break.
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {{"", ""},
                 {"   ", ""},
                 {" \t\n ", ""},
                 {"Pip", "Pip"},
                 {"  Mr Lemon  ", "Mr Lemon"},
                 {"\u3000\u307D\u3061\u3000", "\u307D\u3061"},
                 {"\u00A0Bun\u00A0", "Bun"},
                 {"\u3000\u00A0 ", ""},
                 {"\u00E9", "\u00E9"}};
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::trimmed(c.text), c.trimmed) << '"' << c.text << '"';
}

} // namespace
} // namespace game
