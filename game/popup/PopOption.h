#pragma once

#include "game/popup/Popup.h"
#include "runtime/ListenerHandle.h"

#include <memory>
#include <string>

namespace game {

/// The options window: sound and reminders on or off, the language, coupon entry and three web
/// pages (the maker's video channel, social page and web site). A new window per call; the
/// HUD's options button opens it.
class PopOption final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_option";

    static std::shared_ptr<PopOption> create();

    /// Shows the saved settings and applies the sound setting to the master volume.
    void showSettings();

protected:
    void symbolReady() override;

private:
    void onMute();
    void onNotifi();
    void onLocal();
    void onCoupon();
    /// Hides this window until `other` leaves the stage.
    void hideUntilGone(const std::shared_ptr<rt::DisplayObject>& other);

    rt::ListenerHandle otherGone_;
    rt::ListenerHandle otherClose_;
};

} // namespace game
