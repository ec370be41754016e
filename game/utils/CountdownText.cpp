/*
 * Turns the time left, in milliseconds or seconds, into countdown text, with minutesAndSeconds()
 * shared by the clock forms and rounding down.
 */
#include "game/utils/CountdownText.h"

#include "game/utils/StringUtil.h"

#include <cmath>
#include <cstdint>

namespace game {

namespace {

std::string minutesAndSeconds(double seconds) {
    const auto minutes = static_cast<std::uint32_t>(std::floor(seconds / 60));
    const auto rest = static_cast<std::uint32_t>(std::floor(std::fmod(seconds, 60)));
    return StringUtil::regTime(minutes) + ":" + StringUtil::regTime(rest);
}

} // namespace

std::string CountdownText::hoursOrClock(double leftMs) {
    // The added second makes 0 ms left read as one second, and 3599000 ms left already reach 3600
    // and show "1H".
    const double s = leftMs / 1000 + 1;
    if (s >= 3600)
        return std::to_string(static_cast<std::uint32_t>(std::floor(s / 3600))) + "H";
    return minutesAndSeconds(s);
}

std::string CountdownText::clock(double leftMs) {
    return minutesAndSeconds(leftMs / 1000);
}

std::string CountdownText::clockOfSeconds(double leftSeconds) {
    return minutesAndSeconds(leftSeconds);
}

std::string CountdownText::offerEnds(double leftSeconds) {
    // The cast drops the fraction after the second is added: 59.5 becomes 60 and reads "1min
    // 0sec", while 30 gives just "31sec".
    const auto t = static_cast<std::int32_t>(leftSeconds + 1);
    const std::int32_t m = t / 60;
    const std::int32_t s = t % 60;
    std::string text = "OFFER ENDS IN: ";
    if (m > 0)
        text += std::to_string(m) + "min ";
    return text + std::to_string(s) + "sec";
}

} // namespace game
