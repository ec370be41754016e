#include "game/transitions/Shock.h"

#include "runtime/DisplayObject.h"

#include <cmath>

namespace game {

Shock::Shock(Key, const std::shared_ptr<rt::DisplayObject>& target, std::string prop, Easing easing,
             double power)
    : target(target), prop(std::move(prop)), easing_(std::move(easing)) {
    // A negative power would move the property and end at once, leaving it displaced.
    this->power = std::isfinite(power) && power > 0 ? std::floor(power) : 0;
}

std::shared_ptr<Shock> Shock::create(const std::shared_ptr<rt::DisplayObject>& target, std::string prop,
                                     Easing easing, double power) {
    if (!target)
        return nullptr;
    auto shock = std::make_shared<Shock>(Key{}, target, std::move(prop), std::move(easing), power);
    if (shock->easing_.init)
        shock->easing_.init(*shock);
    // The listener owns the shake: nobody else has to keep it for it to run to its end. The
    // target owns the listener, so a target that dies takes the shake with it.
    shock->listener_ =
        target->subscribe(rt::Event::ENTER_FRAME, [shock](rt::Event&) { shock->onEnterFrame(); });
    return shock;
}

double Shock::value() const {
    auto t = target.lock();
    return t ? t->getProperty(prop).value_or(0) : 0;
}

void Shock::setValue(double v) {
    if (auto t = target.lock())
        t->setProperty(prop, v);
}

void Shock::onEnterFrame() {
    if (!easing_.enterframe || easing_.enterframe(*this))
        finish();
}

void Shock::finish() {
    listener_.reset();
    target.reset();
    prop.clear();
}

} // namespace game
