/*
 * Ties a button's visibility to isEnable, checked at init and again at each ad change event.
 */
#include "game/shop/ADUpButton.h"

#include "game/mobile/ad/ADMobUtil.h"

namespace game {

void ADUpButton::init(std::uint32_t type) {
    type_ = type;
    // Dropped first, so a repeated init keeps one subscription.
    adChange_.reset();
    adChange_ = ADMobUtil::dispatcher()->subscribe(rt::Event::CHANGE, this, &ADUpButton::onAdChange);
    update();
}

void ADUpButton::update() {
    setVisible(isEnable());
}

void ADUpButton::onAdChange(rt::Event&) {
    update();
}

} // namespace game
