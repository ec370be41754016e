#pragma once

#include "game/ui/PurchaseFeedback.h"
#include "runtime/MovieClip.h"
#include "runtime/Point.h"

#include <cstdint>
#include <optional>

namespace game {

/// The gem shop's key-bonus row: its price in gems, the bonus now and the bonus the next level
/// adds. A click on its buy button buys a level, unless the finger moved 20 pixels or more since
/// it went down on the row (that was a drag of the list). A purchase sends COMPLETE on the row,
/// a refusal CANCEL.
class SlotShopItem final : public rt::MovieClip {
public:
    static constexpr double DRAG_LIMIT = 20;

    SlotShopItem();

    /// Shows the row for `type` (the shop passes TYPE_SUPER_KEY).
    void init(std::uint32_t type);
    std::int64_t type() const { return type_; }
    /// Redraws the price and the values.
    void show();
    /// A click on the buy button.
    void buy();

protected:
    void symbolReady() override;

private:
    void onPress(rt::Event& event);
    void onMove(rt::Event& event);
    void onRemoved(rt::Event& event);
    void effect();

    std::int64_t type_ = -1;
    std::optional<rt::Point> pressed_;
    PurchaseFeedback feedback_;
};

} // namespace game
