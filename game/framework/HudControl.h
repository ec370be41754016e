#pragma once

#include <memory>

namespace rt {
class DisplayObject;
}

namespace game {

class FlashingBtn;

/// What the screens may ask of the HUD controller. The shops and the gauge point the player at
/// a HUD button with the controller's pop-in highlight; as the controller opens those screens,
/// they reach it through this face instead of its header. The controller installs itself in the
/// run while it lives (`Framework::hud()`).
class HudControl {
public:
    /// Shows `target`, pops it in from four times its size and plays the "grow" cue, raising it
    /// to the top of its parent unless `raise` is false; the handle marks it as highlighted.
    virtual std::shared_ptr<FlashingBtn> effect(const std::shared_ptr<rt::DisplayObject>& target,
                                                bool raise = true) = 0;
    /// The premium-can tutorial pages, shown once at the idle stage.
    virtual void initTutoriPremium() = 0;

protected:
    HudControl() = default;
    ~HudControl() = default;
    HudControl(const HudControl&) = default;
    HudControl& operator=(const HudControl&) = default;
};

} // namespace game
