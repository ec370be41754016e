/*
 * Pins the rounding of the countdown formats in one table of function, time left and expected
 * text. The first two functions take milliseconds, the other two seconds.
 */
#include "game/utils/CountdownText.h"

#include <gtest/gtest.h>
#include <string>

namespace game::testing {
namespace {

TEST(CountdownTextTest, EachCountdownRoundsItsOwnWay) {
    struct Case {
        std::string (*format)(double);
        double left;
        const char* text;
    };
    // hoursOrClock drops the started second and adds one: 179,999 ms gives 179 + 1 = 180 s,
    // "03:00". From one hour on it shows whole hours, rounded down. clock only rounds down, so
    // 299,500 ms is "04:59". offerEnds adds one second before splitting: 59 becomes 60, "1min
    // 0sec".
    const Case cases[] = {
        {&CountdownText::hoursOrClock, 3 * 60'000 - 1, "03:00"},
        {&CountdownText::hoursOrClock, (3 * 60 + 59) * 60'000.0, "3H"},
        {&CountdownText::hoursOrClock, 3600'000, "1H"},
        {&CountdownText::hoursOrClock, 3599'000 - 1, "59:59"},
        {&CountdownText::hoursOrClock, 1000, "00:02"},
        {&CountdownText::clock, 299'500, "04:59"},
        {&CountdownText::clock, 2'100'000, "35:00"},
        {&CountdownText::clock, 500, "00:00"},
        {&CountdownText::clockOfSeconds, 3600, "60:00"},
        {&CountdownText::clockOfSeconds, 61, "01:01"},
        {&CountdownText::clockOfSeconds, 59, "00:59"},
        {&CountdownText::offerEnds, 3600, "OFFER ENDS IN: 60min 1sec"},
        {&CountdownText::offerEnds, 59, "OFFER ENDS IN: 1min 0sec"},
        {&CountdownText::offerEnds, 58, "OFFER ENDS IN: 59sec"},
        {&CountdownText::offerEnds, 1, "OFFER ENDS IN: 2sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.format(c.left), c.text);
    }
}

} // namespace
} // namespace game::testing
