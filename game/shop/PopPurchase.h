#pragma once

#include "game/popup/Popup.h"
#include "game/ui/PurchaseFeedback.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>

namespace game {

class SlotShopItem;

/// The gem shop (asset "Res_pop_purchase"): three lemon boosts and the key bonus for gems,
/// five gem packs from the store (none in Korea mode) and coupon entry, in a list that scrolls
/// inside the masked viewport `mc_rect`. One shop at a time: a lazy instance, made afresh after
/// each close.
///
/// The packs' gems arrive when the store completes the purchase (InAppUtil), not here; after a
/// press all five pack buttons rest for 2 s.
class PopPurchase final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_purchase";
    static constexpr double BOOST_PRICE = 100;
    static constexpr double BLAST_PRICE = 200;
    static constexpr double BLAST_SECONDS = 3 * 60 * 60;
    static constexpr std::chrono::milliseconds PACK_REST{2000};
    static constexpr int FRAME_PACKS = 1;
    static constexpr int FRAME_PACKS_IOS = 2;
    static constexpr int FRAME_KOREA = 3;

    static std::shared_ptr<PopPurchase> getInstance();
    /// Puts the shop on top of the main stage.
    static std::shared_ptr<PopPurchase> create();

    PopPurchase();

    /// The three boosts: 1 doubles the lemons, 2 adds the per-second total to the lasting
    /// bonus, 3 pays three hours of per-second income. False when the gems are too few.
    bool buyBoost(int n);
    /// The refusal: the gem read-out shakes, the refusal cue, the rising label.
    void notEnough();

protected:
    void symbolReady() override;

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onFrame(rt::Event& event);
    void setUp();
    void refreshBlast();
    void buyPack(int button);
    void setPacksTouchable(bool on);

    /// The run's shop, from `getInstance` until it leaves the stage.
    struct Instance {
        std::shared_ptr<PopPurchase> window;
    };
    static std::shared_ptr<PopPurchase>& instance();
    PurchaseFeedback feedback_;
    rt::ScheduledCall packRest_;
};

} // namespace game
