/*
 * Builds the glow filter for highlighted controls and takes a control's glow away at most once,
 * then reports it.
 */
#include "game/transitions/FlashingBtn.h"

#include "runtime/DisplayObject.h"

namespace game {

rt::ColorMatrixFilter FlashingBtn::FLASHING_MATRIX(double value) {
    // The fifth column is added after scaling: with value 100, a channel of 120 becomes 220.
    return rt::ColorMatrixFilter({1, 0, 0, 0, value, //
                                  0, 1, 0, 0, value, //
                                  0, 0, 1, 0, value, //
                                  0, 0, 0, 1, 0.001});
}

FlashingBtn::FlashingBtn(const std::shared_ptr<rt::DisplayObject>& target,
                         const std::shared_ptr<rt::DisplayObject>& btn)
    : target_(target), btn_(btn ? btn : target) {}

void FlashingBtn::remove() {
    if (removed_)
        return;
    // Set before COMPLETE goes out, so a listener that calls remove again returns at once.
    removed_ = true;
    // A COMPLETE listener may drop the last reference to this handle.
    const auto keepAlive = weak_from_this().lock();
    if (auto target = target_.lock())
        target->removeFirstFilter();
    dispatchEvent(rt::Event(rt::Event::COMPLETE));
    target_.reset();
    btn_.reset();
}

} // namespace game
