#pragma once

#include "runtime/ColorMatrixFilter.h"
#include "runtime/EventDispatcher.h"

#include <memory>

namespace rt {
class DisplayObject;
}

namespace game {

/// The highlight handle that a screen attaches to a control it wants noticed (the HUD's pop-in,
/// the shop tutorial's next button, the fever window, the customisation window's buttons). It
/// draws nothing itself; what it owns is the right to take the control's glow away again:
/// `remove()` strips the target's first colour filter (where the screens' glow pulses put
/// theirs) and announces COMPLETE, once.
///
/// Ownership: made with std::make_shared (COMPLETE listeners may drop the last reference); the
/// handle holds its target and pressable object weakly, so a handle kept by a screen never
/// keeps a control alive.
class FlashingBtn final : public rt::EventDispatcher {
public:
    /// The glow of the pulsing buttons: red, green and blue raised by `value` (colour units of
    /// 0 to 255) and alpha by 0.001.
    static rt::ColorMatrixFilter FLASHING_MATRIX(double value = 100);

    /// Records both; `btn` is the object the player presses, the target itself when null.
    /// Nothing is shown and nothing is listened to.
    explicit FlashingBtn(const std::shared_ptr<rt::DisplayObject>& target,
                         const std::shared_ptr<rt::DisplayObject>& btn = nullptr);

    /// The first call takes away the target's first colour filter (if it has one), announces
    /// COMPLETE and forgets target and pressable object; later calls do nothing.
    void remove();

    /// Null once removed (or once the object is gone).
    std::shared_ptr<rt::DisplayObject> target() const { return target_.lock(); }
    std::shared_ptr<rt::DisplayObject> btn() const { return btn_.lock(); }
    bool isRemoved() const { return removed_; }

private:
    std::weak_ptr<rt::DisplayObject> target_;
    std::weak_ptr<rt::DisplayObject> btn_;
    bool removed_ = false;
};

} // namespace game
