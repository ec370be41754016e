#pragma once

#include <string>

namespace game {

/// The texts of the game's countdowns. Each widget rounds its own way, so each has its own
/// function; minutes and seconds are two-digit parts (`regTime`).
class CountdownText final {
public:
    CountdownText() = delete;

    /// The fever and lemon-bonus countdowns: one second more than is left; whole hours and
    /// "H" from an hour on, else "mm:ss".
    static std::string hoursOrClock(double leftMs);
    /// The double-earnings countdown: "mm:ss" of what is left, the minutes uncapped.
    static std::string clock(double leftMs);
    /// The starter-pack countdown of the game screen: "mm:ss" of whole seconds left.
    static std::string clockOfSeconds(double leftSeconds);
    /// The starter-pack window's line: one second more than is left, in plain numbers.
    static std::string offerEnds(double leftSeconds);
};

} // namespace game
