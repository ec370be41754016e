#pragma once

#include <cstdint>
#include <string>

namespace game {

/// Text helpers for the numbers every screen shows and for the names players type. Pure
/// functions: no state, no failure.
class StringUtil final {
public:
    StringUtil() = delete;

    /// The short form of an amount of lemons: at most three whole digits, two decimals cut (never
    /// rounded) and a suffix per power of one thousand ("a" … "z", "A" … "K", then "?").
    /// Amounts below 10, negatives included, keep their own text cut to two decimals; 10 up to
    /// 1,000 show their whole part. A text in exponent form is cut in its digits and keeps its
    /// exponent whole (1.23456e-7 -> "1.23e-7"). NaN and +Inf show "0?", -Inf shows "-0?".
    static std::string numberShotString(double n);

    /// One part of a minutes-and-seconds countdown, at least two digits: 0 -> "00", 7 -> "07".
    static std::string regTime(std::uint32_t n);

    /// The shortest decimal text that reads back as the same double, in the layout the number
    /// texts are written in: positional from 1e-6 up to below 1e21 ("0.000001", "123.5",
    /// "100000000000000000000"), exponent form outside it ("1e-7", "1.5e+21"). Whole values have
    /// no point; "NaN", "Infinity" and "-Infinity" for the non-finite values.
    static std::string numberText(double n);

    /// The text without the spaces at either end: ASCII white space, the no-break space and the
    /// ideographic space of CJK keyboards. A text of spaces only becomes empty.
    static std::string trimmed(const std::string& text);
};

} // namespace game
