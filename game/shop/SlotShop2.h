#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"
#include "runtime/Point.h"
#include "runtime/ScheduledCall.h"
#include "runtime/Timer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class MouseEvent;
}

namespace game {

/// One row of the upgrade shop ("Res_slotShop2"), standing for one upgrade type: its picture
/// (`img`), level (`tf_level`), next price (`tf_pay`, beside the icon `icon`), value and next
/// gain (`tf_value`, `tf_value_up`), the bar to the next 20 levels (`bar.mc`), the star that
/// lights with the first level (`star`), the badge of claimed doublings (`mc_lv20`), the claim
/// button (`mc_lv20_up`), the buy button (`btn`) and the video button that never shows
/// (`btn_ad`).
///
/// A tap on the buy button buys the next level with lemons, announcing COMPLETE on the row and
/// on the shared dispatcher, or refuses (the "cannot" cue, a shake of the picture, CANCEL on
/// the row). A press counts as a tap only while the pointer stays within TAP_SLOP screen pixels
/// of where it went down; a longer move drags the list instead. The claim button takes the next
/// value doubling once the type has passed another 20 levels.
///
/// Rows are pooled for the run (`create_object`); a row returns to its pool, unwired, when it
/// leaves the stage with its shop. `init` wires it again.
class SlotShop2 final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_slotShop2";
    static constexpr double TAP_SLOP = 20;
    static constexpr std::chrono::milliseconds POLL{100};
    /// From the first escape on the rows poll less often.
    static constexpr std::chrono::milliseconds POLL_LATE{1'000};
    static constexpr std::chrono::milliseconds FIRST_POLL{10};
    static constexpr double DIM_ALPHA = 0.4;

    /// A row from the run's pool: an idle one (the oldest first) or a new one.
    static std::shared_ptr<SlotShop2> create_object();
    /// COMPLETE after every purchase and claim in any row.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// The price text's font size for a text of `characters` characters.
    static int paySize(std::size_t characters);
    /// The text key of the type's family ("SlotShop-ball", "SlotShop-sec", "SlotShop-q").
    static const char* familyKey(std::uint32_t type);
    /// The family text filled with `amount`'s short form ("+0.1 Doraz/Click").
    static std::string familyText(std::uint32_t type, double amount);

    /// The type shown, -1 before the first `init`.
    std::int32_t type = -1;
    /// Whether the shop lists the row; its culling keeps unlisted rows hidden.
    bool isEnable = true;
    /// Set by the shop on the greyed row after the next one to buy.
    bool tutori_off = false;

    /// Binds the row to `type`, wires it and refreshes it.
    void init(std::uint32_t type);
    /// Refreshes the texts and clips from the economy.
    void update();
    /// The scales the art gives the picture and the claim button.
    double pictureScale() const { return pictureScale_; }
    double claimScale() const { return claimScale_; }
    /// Whether a press is waiting for its click (it has not moved TAP_SLOP or more).
    bool isPressPending() const { return pressAt_.has_value(); }

protected:
    void symbolReady() override;

private:
    void poll();
    void onPress(rt::MouseEvent& event);
    void onMove(rt::MouseEvent& event);
    void onBuy(rt::Event& event);
    void onClaim(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onTick(rt::Event& event);
    void onDispatcherComplete(rt::Event& event);
    void unwire();
    std::shared_ptr<rt::DisplayObject> child(const char* name) const;
    std::shared_ptr<rt::MovieClip> clip(const char* name) const;

    double pictureScale_ = 1;
    double claimScale_ = 1;
    std::optional<rt::Point> pressAt_;
    std::unique_ptr<rt::Timer> timer_;
    rt::ListenerHandle tick_;
    rt::ListenerHandle completeAny_;
    rt::ListenerHandle buy_;
    rt::ListenerHandle claim_;
    rt::ListenerHandle press_;
    rt::ListenerHandle move_;
    rt::ListenerHandle removed_;
    rt::ScheduledCall firstPoll_;
    rt::ScheduledCall lv20Hint_;
};

} // namespace game
