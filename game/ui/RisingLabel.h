#pragma once

#include <memory>

namespace rt {
class DisplayObjectContainer;
}

namespace game {

class TweenManager;

/// The label that rises over a window when a purchase is refused or done ("Res_fx_not_enough",
/// "Res_fx_upgrade_complete" ...): made from its symbol, taking no touches, put on `parent` at
/// (x, fromY) and moved to toY in RISE_SECONDS with a quadratic ease-in, then taken off.
class RisingLabel final {
public:
    RisingLabel() = delete;

    static constexpr double RISE_SECONDS = 0.5;
    static constexpr double X = 320;
    static constexpr double FROM_Y = 480;
    static constexpr double TO_Y = 380;

    /// The rise's tween goes in `tweens`, so it stops with the window that started it.
    static void show(const std::shared_ptr<rt::DisplayObjectContainer>& parent, const char* linkage,
                     TweenManager& tweens, double x = X, double fromY = FROM_Y, double toY = TO_Y);
};

} // namespace game
