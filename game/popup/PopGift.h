#pragma once

#include "game/popup/Popup.h"

#include <chrono>
#include <memory>

namespace game {

/// The share gift (asset "Res_pop_gift"): the player shares the game through the share sheet,
/// and a finished share starts fever time. Closing the window before any fever was ever opened
/// starts the player's first fever without a share. One window at a time.
class PopGift final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_gift";
    static constexpr const char* BTN_SHARE = "btn_share";
    static constexpr const char* BTN_CLOSE = "btn_close";
    /// Sent on the window when the player asks to share; the opener opens the share sheet.
    static constexpr const char* EVENT_SHARE = "share";
    /// The share button rests after each press.
    static constexpr std::chrono::milliseconds SHARE_REST{2000};

    /// Opens the window unless one is open; answers the open window either way.
    static std::shared_ptr<PopGift> create();
    static std::shared_ptr<PopGift> pop() { return open().lock(); }
    /// A gift under way when the app was left would reopen here; nothing leaves one pending.
    static void checkResumed() {}

    /// A finished share: fever time opens (when its cooldown allows) and the window closes.
    void shared();

protected:
    void symbolReady() override;

private:
    void onRemoved(rt::Event& event);

    struct Open {
        std::weak_ptr<PopGift> window;
    };
    /// The run's open gift window.
    static std::weak_ptr<PopGift>& open();
};

} // namespace game
