#pragma once

#include "game/ui/TapGuard.h"
#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"
#include "runtime/ScheduledCall.h"
#include "runtime/Timer.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace game {

/// One key upgrade in the key shop: its picture, title, level, value and the gain of the next
/// level, and a buy button priced in keys. The button is dimmed while the keys do not reach
/// the price and greyed once the upgrade is at its maximum (only "Premium Doraz" has one).
/// A buy sends rt::Event::COMPLETE on the row, a refusal (too few keys) rt::Event::CANCEL.
///
/// Presses that turn into a drag of the list (TapGuard) buy nothing.
class SlotShopKey final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_slotKeyShop_key";
    static constexpr std::chrono::milliseconds POLL{1000};
    static constexpr std::chrono::milliseconds FIRST_POLL{10};
    static constexpr double UNAFFORDABLE_ALPHA = 0.4;

    /// Binds the row to a key-upgrade type and shows it.
    void init(std::uint32_t type);
    std::int32_t type() const { return type_; }
    /// Redraws the row from the type's level.
    void update();
    bool isMax() const;

protected:
    void symbolReady() override;

private:
    void poll();
    void onBuy(rt::Event& e);
    void onPress(rt::Event& e);
    void onMove(rt::Event& e);

    std::int32_t type_ = -1;
    TapGuard tap_;
    std::unique_ptr<rt::Timer> timer_;
    rt::ListenerHandle tick_;
    rt::ListenerHandle buy_;
    rt::ListenerHandle press_;
    rt::ListenerHandle move_;
    rt::ScheduledCall firstPoll_;
};

} // namespace game
