/*
 * Stateless curves turn a share of time into a share of the way. Many of the "out" curves use u =
 * t - 1, which runs from -1 to 0, so the u terms vanish at the end. Input is not clamped in
 * general; some curves pin their ends explicitly.
 */
#include "runtime/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

constexpr double kBackOvershoot = 1.70158;
// The in-out back curve overshoots by the same amount on each half.
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
constexpr double kElasticPeriod = 0.3;

} // namespace

double Easing::linear(double t) {
    return t;
}

double Easing::quadIn(double t) {
    return t * t;
}

double Easing::quadOut(double t) {
    return t * (2.0 - t);
}

double Easing::quadInOut(double t) {
    if (t < 0.5)
        return 2.0 * t * t;
    const double u = 1.0 - t;
    // Both halves give 0.5 at t = 0.5, so the curve has no jump.
    return 1.0 - 2.0 * u * u;
}

double Easing::backIn(double t) {
    // Negative until t is about 0.63 (1.70158 / 2.70158), which makes the pull back before the
    // start.
    return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
}

double Easing::backOut(double t) {
    const double u = t - 1.0;
    return u * u * ((kBackOvershoot + 1.0) * u + kBackOvershoot) + 1.0;
}

double Easing::backInOut(double t) {
    const double s = kBackInOutOvershoot;
    double u = t * 2.0;
    if (u < 1.0)
        return 0.5 * (u * u * ((s + 1.0) * u - s));
    // Shifts the second half to -1..0; both branches meet at 0.5.
    u -= 2.0;
    return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
}

double Easing::cubicOut(double t) {
    const double u = t - 1.0;
    return u * u * u + 1.0;
}

double Easing::quartOut(double t) {
    const double u = t - 1.0;
    return 1.0 - u * u * u * u;
}

double Easing::quintOut(double t) {
    const double u = t - 1.0;
    return u * u * u * u * u + 1.0;
}

double Easing::sineOut(double t) {
    if (t >= 1.0)
        return 1.0;
    return std::sin(t * std::numbers::pi / 2.0);
}

double Easing::expoOut(double t) {
    // The formula alone would stop at 1 - 1/1024.
    if (t >= 1.0)
        return 1.0;
    return 1.0 - std::pow(2.0, -10.0 * t);
}

double Easing::circOut(double t) {
    const double u = t - 1.0;
    // The clamp avoids NaN for t slightly below 0.
    return std::sqrt(std::max(0.0, 1.0 - u * u));
}

double Easing::elasticOut(double t) {
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    // A quarter period's shift makes the sine -1 at t = 0, so the curve starts at 0.
    const double s = kElasticPeriod / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * std::numbers::pi) / kElasticPeriod) + 1.0;
}

double Easing::bounceOut(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t >= 1.0)
        return 1.0;
    // Four parabolas meet at height 1; the dips between them reach 0.75, 0.9375 and 0.984375, each
    // a quarter as deep as the last.
    if (t < 1.0 / d)
        return n * t * t;
    if (t < 2.0 / d) {
        const double u = t - 1.5 / d;
        return n * u * u + 0.75;
    }
    if (t < 2.5 / d) {
        const double u = t - 2.25 / d;
        return n * u * u + 0.9375;
    }
    const double u = t - 2.625 / d;
    return n * u * u + 0.984375;
}

} // namespace rt
