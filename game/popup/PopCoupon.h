#pragma once

#include "game/popup/Popup.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>

namespace game {

class CouponManager;

/// Coupon entry (asset "Res_pop_coupon"): the player types a code (`tf_code`) and OK sends it
/// to the maker's coupon service; a code worth gems that was not redeemed on this device pays
/// them, and the message clip `msg` tells of a code already used here (frame 1) or not valid
/// (frame 2). One code at a time is on its way (the OK button at half opacity meanwhile).
class PopCoupon final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_coupon";
    static constexpr const char* TF_CODE = "tf_code";
    static constexpr const char* BTN_OK = "btn_ok";
    static constexpr const char* BTN_CLOSE = "btn_close";
    static constexpr const char* MSG = "msg";
    static constexpr int MSG_USED = 1;
    static constexpr int MSG_INVALID = 2;
    static constexpr double BUSY_ALPHA = 0.5;
    static constexpr std::chrono::milliseconds MSG_TIME{2000};

    static std::shared_ptr<PopCoupon> create();
    /// A code under way when the app was left would reopen here; nothing leaves one pending.
    static void checkResumed() {}

    PopCoupon();
    ~PopCoupon() override;

    bool isBusy() const;
    /// OK: sends what was typed.
    void send();

protected:
    void symbolReady() override;

private:
    void onComplete();
    void onRefused(int frame);
    void showMessage(int frame);
    void setBusy(bool busy);
    void onRemoved(rt::Event& event);

    std::shared_ptr<CouponManager> manager_;
    rt::ScheduledCall hide_;
};

} // namespace game
