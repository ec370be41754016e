/*
 * Holds on frame 1 until a click, then plays on to frame 2, which stops again and dispatches
 * COMPLETE.
 */
#include "game/shop/ShopLv20Hint.h"

#include "runtime/MouseEvent.h"

namespace game {

void ShopLv20Hint::symbolReady() {
    addFrameScript(1, [this] {
        stop();
        click_ = subscribe(rt::MouseEvent::CLICK, this, &ShopLv20Hint::onClick);
    });
    addFrameScript(2, [this] {
        stop();
        rt::Event done(rt::Event::COMPLETE);
        dispatchEvent(done);
    });
}

void ShopLv20Hint::onClick(rt::Event&) {
    // One click is enough, so the subscription goes first.
    click_.reset();
    play();
}

} // namespace game
