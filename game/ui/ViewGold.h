#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

namespace game {

/// A window's copy of the main stage's lemon counter ("Res_viewGold"): the short amount
/// (`tf_gold`), the fraction of the next lemon (`tf_gold_sub`) and the income per second
/// (`tf_sec_value2`), copied from the main stage's own fields when it joins the stage and on
/// every frame in the foreground, so it shows the counter's count-up too. Its plus button
/// (`btn_purchase`) opens the gem shop.
///
/// Listeners live while the display is on the stage.
class ViewGold final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_viewGold";

    /// Hides the gem-shop button while the first per-second upgrade has no level; it never shows
    /// it again.
    void update();
    /// Copies the main stage's counter texts now.
    void refresh();

protected:
    void symbolReady() override;

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onFrame(rt::Event& event);
    void onPurchase(rt::Event& event);

    rt::ListenerHandle added_;
    rt::ListenerHandle removed_;
    rt::ListenerHandle frame_;
    rt::ListenerHandle purchase_;
};

} // namespace game
