#pragma once

#include "game/popup/Popup.h"
#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>

namespace game {

/// The help card of the first upgrades ("Res_pop_helpUpgrade"), one frame per family: card 1
/// after the first per-tap level, 2 after the first per-second level, 3 after the first per-can
/// level. It shows what the family earns and the lemons held, and closes on a tap anywhere
/// once its close mark shows. One card at a time (`pop`).
class PopHelpUpgrade final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_helpUpgrade";
    static constexpr std::chrono::milliseconds HINT_DELAY{1'000};

    /// Opens card `n` on top of the main stage when no card is open; null otherwise.
    static std::shared_ptr<PopHelpUpgrade> create(int n = 1);
    /// The open card, or null.
    static std::shared_ptr<PopHelpUpgrade> pop();

    /// Shows card `n` and its family's text.
    void init(int n);
    int card() const { return card_; }

protected:
    void symbolReady() override;

private:
    void onClick(rt::Event& event);
    void onRemoved(rt::Event& event);

    int card_ = 1;
    rt::ListenerHandle click_;
    rt::ListenerHandle removed_;
    rt::ScheduledCall showHint_;
};

} // namespace game
