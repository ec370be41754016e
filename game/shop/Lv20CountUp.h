#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace rt {
class TextField;
class Tween;
} // namespace rt

namespace game {

/// The milestone window's count-up of the doubled value: the half value at once, then after
/// DELAY the "lv20" cue and a linear count to the full value over SECONDS, and at its end the
/// chance of an interstitial (from the progress stage 2 on, when the ad spacing allows one and
/// one has loaded). It runs to its end even when the window closes sooner, so the ad decision
/// always falls; the run keeps it meanwhile (`start`).
class Lv20CountUp final : public std::enable_shared_from_this<Lv20CountUp> {
public:
    static constexpr std::chrono::milliseconds DELAY{500};
    static constexpr double SECONDS = 0.5;

    /// Starts a count-up of `type`'s family text from `from` to `to` in `field`.
    static void start(const std::shared_ptr<rt::TextField>& field, std::uint32_t type, double from,
                      double to);

    Lv20CountUp(std::weak_ptr<rt::TextField> field, std::uint32_t type, double from, double to);

    double shown() const { return shown_; }

private:
    void show(double amount);
    void count();
    void finish();

    std::weak_ptr<rt::TextField> field_;
    std::uint32_t type_;
    double from_;
    double to_;
    double shown_;
    std::shared_ptr<rt::Tween> tween_;
    rt::ListenerHandle finished_;
    rt::ScheduledCall delay_;
};

} // namespace game
