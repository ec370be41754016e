#pragma once

#include "game/popup/Popup.h"
#include "game/ui/PurchaseFeedback.h"
#include "game/utils/TweenManager.h"
#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

class AppleScroll;
class SlotShopKey;

/// The key shop: five permanent key upgrades bought with keys, and in the game scene the
/// escape row, which shows what an escape pays and opens the escape confirmation. When the
/// confirmation completes the shop sends rt::Event::COMPLETE once and closes; its opener then
/// starts the escape.
///
/// One window at a time: `create` makes it when none is open and otherwise puts the open one on
/// top; the run keeps it weakly (slot `Open`), so each opening after a close builds a new one.
class PopKey final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_key";
    /// Where the rows sit in the list.
    static constexpr double ROW_X = -10;
    static constexpr double ROW_Y = 150;
    static constexpr double ROW_STEP = 150;
    /// Below the next-upgrade gauge while it shows.
    static constexpr double Y_UNDER_GAUGE = 40;

    /// The run's open key shop, if any.
    struct Open {
        std::weak_ptr<PopKey> window;
    };

    /// Only in the scenes "game" and "intro"; null elsewhere unless a window is already open.
    static std::shared_ptr<PopKey> create();
    /// The open window, made when there is none.
    static std::shared_ptr<PopKey> getInstance();

    const std::vector<std::shared_ptr<SlotShopKey>>& rows() const { return ar_slot_; }

protected:
    void symbolReady() override;

private:
    void onAdded(rt::Event& e);
    void onRemoved(rt::Event& e);
    void onEscape(rt::Event& e);
    void onEscapeConfirmed(rt::Event& e);
    void onRowComplete(rt::Event& e);
    void onRowCancel(rt::Event& e);
    void onClose(rt::Event& e);
    void updateEscapeText();

    std::vector<std::shared_ptr<SlotShopKey>> ar_slot_;
    std::shared_ptr<AppleScroll> scroll_;
    bool escaped_ = false;
    TweenManager tweens_;
    PurchaseFeedback feedback_;
    rt::ListenerHandle added_;
    rt::ListenerHandle removed_;
    rt::ListenerHandle escapeClick_;
    rt::ListenerHandle closeClick_;
    rt::ListenerHandle confirm_;
    std::vector<rt::ListenerHandle> rowEvents_;
};

} // namespace game
