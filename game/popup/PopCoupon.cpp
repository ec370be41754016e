/*
 * Sends a typed code to a CouponManager and turns its answer into gems or a message. send clears
 * the field, marks the window busy and calls check; the manager replies by event, COMPLETE for
 * gems, CLOSE for a used code and CANCEL for an invalid one, and each of these replies ends the
 * busy state. The OK button's alpha is itself the busy flag, so the look and the logic share one
 * value.
 */
#include "game/popup/PopCoupon.h"

#include "game/FXGem.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameSound.h"
#include "game/net/CouponManager.h"
#include "game/popup/OpenWindow.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "runtime/TextField.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

std::shared_ptr<PopCoupon> PopCoupon::create() {
    return openWindow<PopCoupon>(LINKAGE, LINKAGE);
}

PopCoupon::PopCoupon()
    : manager_(std::make_shared<CouponManager>(
          rt::Runtime::current().settings().getString("SERVER_BASE_URL") + CouponManager::PATH)) {
    // These listeners hold a bare this, so no event may reach them after the window is destroyed.
    manager_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { onComplete(); });
    manager_->addEventListener(rt::Event::CLOSE, [this](rt::Event&) { onRefused(MSG_USED); });
    manager_->addEventListener(rt::Event::CANCEL, [this](rt::Event&) { onRefused(MSG_INVALID); });
}

PopCoupon::~PopCoupon() {
    manager_->remove();
}

void PopCoupon::symbolReady() {
    // The buttons' listeners hold the window weakly: the window owns the button, and a strong
    // reference back from its listener would form a cycle that keeps both alive.
    std::weak_ptr<PopCoupon> weak = std::static_pointer_cast<PopCoupon>(shared_from_this());
    if (auto ok = getChildByName(BTN_OK)) {
        ok->setAlpha(1);
        ok->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->send();
        });
    }
    if (auto close = getChildByName(BTN_CLOSE)) {
        close->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->remove();
        });
    }
    if (auto msg = getChildByName(MSG))
        msg->setVisible(false);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PopCoupon::onRemoved);
}

bool PopCoupon::isBusy() const {
    auto ok = getChildByName(BTN_OK);
    // 0.5 is exact in binary, so == is reliable here; a value such as 0.1 could fail if alpha were
    // stored at lower precision. Without an OK button the window never counts as busy.
    return ok && ok->alpha() == BUSY_ALPHA;
}

void PopCoupon::setBusy(bool busy) {
    if (auto ok = getChildByName(BTN_OK))
        ok->setAlpha(busy ? BUSY_ALPHA : 1);
}

void PopCoupon::send() {
    auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_CODE));
    if (!field || field->text().empty() || isBusy())
        return;
    const std::string code = field->text();
    field->setText("");
    // Set before check, so that an answer arriving during the call can clear it; the other order
    // would leave OK stuck at half opacity.
    setBusy(true);
    manager_->check(code);
}

void PopCoupon::onComplete() {
    setBusy(false);
    // The answer may be any size; the count stops at its top anyway (addGem saturates).
    const double top = std::numeric_limits<std::int32_t>::max();
    // An answer of 5000000000 becomes 2147483647 gems and 12.7 becomes 12; the cap comes before
    // the cast, so a huge double is not converted out of range.
    const auto gems = static_cast<std::int64_t>(std::min(manager_->value(), top));
    if (auto gold = GoldManager::getInstance())
        gold->addGem(gems);
    if (auto fx = FXGem::create()) {
        fx->setValue(static_cast<double>(gems));
        fx->setScaleX(2);
        fx->setScaleY(2);
    }
    if (Framework::current().sound)
        Framework::current().sound->cashreg();
}

void PopCoupon::onRefused(int frame) {
    setBusy(false);
    showMessage(frame);
    if (Framework::current().sound)
        Framework::current().sound->cannot();
}

void PopCoupon::showMessage(int frame) {
    auto msg = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(MSG));
    if (!msg)
        return;
    msg->gotoAndStop(frame);
    msg->setVisible(true);
    // Each message stays its full time: a new one restarts the wait instead of being cut short
    // by the earlier one's.
    std::weak_ptr<rt::DisplayObject> weak = msg;
    hide_ = rt::Runtime::current().scheduler().schedule(MSG_TIME, [weak] {
        if (auto shown = weak.lock())
            shown->setVisible(false);
    });
}

void PopCoupon::onRemoved(rt::Event& event) {
    if (event.target() == this)
        manager_->remove();
}

} // namespace game
