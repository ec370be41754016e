#pragma once

#include "game/popup/Popup.h"
#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace game {

/// The every-20-levels milestone ("Res_pop_lv20"), opened by a shop row after a claimed value
/// doubling: the type's picture, the level of the doubling ("Level 20", "Level 40" …), the badge
/// of claimed doublings, confetti, and the value counting from half to the doubled amount. It
/// takes taps only from its first second on; a tap then closes it. A new window per claim.
class PopLv20 final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_lv20";
    static constexpr std::chrono::milliseconds DEAF{1'000};

    static std::shared_ptr<PopLv20> create(std::uint32_t type);

    void init(std::uint32_t type);

protected:
    void symbolReady() override;

private:
    void listenLater();
    void onClick(rt::Event& event);
    void onRemoved(rt::Event& event);

    std::chrono::milliseconds made_{0};
    rt::ListenerHandle click_;
    rt::ListenerHandle removed_;
    rt::ScheduledCall listen_;
};

} // namespace game
