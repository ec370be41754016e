#pragma once

#include "game/popup/Popup.h"
#include "game/ui/PurchaseFeedback.h"
#include "game/utils/TweenManager.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/ListenerHandle.h"
#include "runtime/Rectangle.h"
#include "runtime/ScheduledCall.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rt {
class Sprite;
}

namespace game {

class AppleScroll;
class FlashingBtn;
class SlotShop2;

/// The upgrade shop ("Res_pop_shop"): one row per upgrade type in the unlock order, of which
/// only the next one to unlock can be bought (the one after it shows greyed, later ones are
/// not listed). The list scrolls by drag once three types are unlocked, shows only the rows in
/// its viewport, and keeps its scroll position for the next opening.
///
/// During the first cycles it leads the player: a hand on the row to buy, a help card after the
/// first level of each family, a close button that shows (and a back key that closes) only once
/// the first level is bought, and the hint about the every-20-levels doubling. Keys gained
/// while it is open count up on its key display after their own little animation. It reports
/// nothing to its opener; its closing pops the HUD buttons the tutorial led to.
///
/// One shop at a time (`pop`), made anew at each opening; its rows come from the run's pool
/// and return to it when the window leaves the stage.
class PopShop final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_shop";
    /// The open shop's instance name on the main stage.
    static constexpr const char* NAME = "shop";
    static constexpr double ROW_X = 2.15;
    static constexpr double ROW_PITCH = 172.55;
    static constexpr double EXTENT_WIDTH = 622;
    static constexpr double EXTENT_BELOW = 600;
    static constexpr double CULL_MARGIN = 200;
    /// The window sits this much lower while the next-upgrade gauge shows above it.
    static constexpr double GAUGE_OFFSET = 40;
    static constexpr double HINT_LIST_Y = 191;
    static constexpr double SCROLL_STRENGTH = 100;
    /// The list scrolls (and is masked) from this many unlocked types.
    static constexpr std::uint32_t SCROLL_FROM = 3;
    /// The tutorial highlights the row to buy below this many unlocked types.
    static constexpr std::uint32_t HIGHLIGHT_BELOW = 4;
    static constexpr std::chrono::milliseconds CARD_REVEAL{500};
    static constexpr double ESCAPE_PRICE = 999;
    static constexpr std::uint32_t HINT_SEC1_BELOW = 20;

    /// Opens the shop in the game scene when none is open. Returns the open shop: the new one,
    /// the one already open, or null (another scene).
    static std::shared_ptr<PopShop> create();
    /// The open shop, or null.
    static std::shared_ptr<PopShop> pop();

    /// Where row `i` sits in the list.
    static double rowY(std::size_t i) { return ROW_PITCH * static_cast<double>(i); }
    /// The list's scroll extent at the player's level `t`.
    static double extentHeight(std::uint32_t t) { return ROW_PITCH * (t + 1) + EXTENT_BELOW; }
    /// The culling rule: a listed row shows while its top lies within the viewport or at most
    /// CULL_MARGIN above it.
    static bool isRowShown(bool listed, double top, const rt::Rectangle& viewport);
    /// The row whose buy button the tutorial highlights, if any.
    static std::optional<std::size_t> highlightedRow(int clearStage, std::uint32_t t);
    /// Whether the back key leaves the window open.
    static bool closeLocked(int clearStage, std::uint32_t t);

    void remove() override;

    const std::vector<std::shared_ptr<SlotShop2>>& ar_slot() const { return ar_slot_; }
    /// The viewport in the window's coordinates, measured at the opening.
    const rt::Rectangle& rect() const { return rect_; }
    const std::shared_ptr<AppleScroll>& scroller() const { return ap_; }
    bool isUpgradeBall = false;
    bool isUpgradeQuality = false;

protected:
    void symbolReady() override;

private:
    std::shared_ptr<rt::Sprite> list() const;
    std::shared_ptr<rt::DisplayObject> part(const char* name) const;
    void onAdded(rt::Event& event);
    void open();
    void onRemoved(rt::Event& event);
    void onFrame(rt::Event& event);
    void onRowComplete(rt::Event& event);
    void onRowCancel(rt::Event& event);
    void onKey(rt::Event& event);
    void onCloseClick(rt::Event& event);
    void refreshRows();
    void tutorialUpdate();
    void tutorialStart();
    void rowHint(std::size_t i);
    void helpCheck(const SlotShop2& row);
    void openCard(int card);
    void cardClosed(int card);
    void scaleEffect(SlotShop2& row);
    std::shared_ptr<SlotShop2> rowOf(const rt::Event& event) const;

    std::vector<std::shared_ptr<SlotShop2>> ar_slot_;
    rt::Rectangle rect_;
    std::shared_ptr<AppleScroll> ap_;
    std::weak_ptr<rt::DisplayObject> select_flasing_;
    std::shared_ptr<FlashingBtn> flashing_;
    bool opened_ = false;
    bool qualityHint_ = false;
    rt::ColorMatrixFilter filter_;
    rt::ColorMatrixFilter filterDark_;
    struct KeyClip {
        std::weak_ptr<rt::DisplayObject> clip;
        rt::ListenerHandle complete;
    };
    std::vector<KeyClip> keyClips_;
    TweenManager tm_;
    PurchaseFeedback feedback_;
    std::vector<rt::ListenerHandle> rowListeners_;
    rt::ListenerHandle added_;
    rt::ListenerHandle removed_;
    rt::ListenerHandle frame_;
    rt::ListenerHandle key_;
    rt::ListenerHandle close_;
    rt::ListenerHandle tmp_event_;
    rt::ListenerHandle cardLeft_;
    rt::ScheduledCall cardReveal_;
};

} // namespace game
