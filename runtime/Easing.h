#pragma once

#include <functional>

namespace rt {

/// An easing maps the elapsed share of a tween's time (0 … 1) to the share of the way covered.
/// Every curve here gives 0 at 0 and 1 at 1; "back" and "elastic" overshoot in between.
using EasingFunction = std::function<double(double)>;

/// The usual Penner easing curves on normalised time.
class Easing final {
public:
    Easing() = delete;

    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    /// Back curves overshoot by the customary 1.70158 (about 10 %).
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double cubicOut(double t);
    static double quartOut(double t);
    static double quintOut(double t);
    static double sineOut(double t);
    static double expoOut(double t);
    static double circOut(double t);
    /// Amplitude 1, period 0.3 of the tween's time.
    static double elasticOut(double t);
    static double bounceOut(double t);
};

} // namespace rt
