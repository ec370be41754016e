#pragma once

#include "game/popup/Popup.h"
#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>
#include <vector>

namespace game {

/// The starter-pack offer window (asset "Res_pop_starterpack"): the pack's store price beside
/// that of the 1200-gem pack it matches, the time left, the purchase button and a close
/// button. It closes itself when the offer ends, by the purchase or by running out, and is
/// never opened without time left.
class PopStarterPack final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_starterpack";
    static constexpr const char* BTN_PURCHASE = "btn_purchase";
    static constexpr const char* BTN_CLOSE = "btn_close";
    static constexpr const char* TF_TIME = "tf_time";
    static constexpr const char* TF_PRICE = "tf_price";
    static constexpr const char* TF_PRICE2 = "tf_price2";
    /// The purchase button rests after each press, so a double tap buys once.
    static constexpr std::chrono::milliseconds PURCHASE_REST{2000};

    /// A new window on top of the main stage; null (and nothing on the stage) when the offer has
    /// no time left.
    static std::shared_ptr<PopStarterPack> create();

    void update();

protected:
    void symbolReady() override;

private:
    void onPurchase();
    void onRemoved(rt::Event& event);

    rt::ScheduledCall rest_;
    std::vector<rt::ListenerHandle> outside_;
};

} // namespace game
