#pragma once

#include "game/ui/TouchButton.h"
#include "runtime/ListenerHandle.h"

#include <cstdint>

namespace game {

/// The rewarded-video button of a shop row (`btn_ad`, tag "adup"): it would give a free level
/// for a video, but the offer is switched off, so the button never shows and no video path runs.
class ADUpButton final : public TouchButton {
public:
    static constexpr const char* TYPE_AD = "adup";

    void init(std::uint32_t type);
    /// Shows the button exactly when the offer is on.
    void update();
    /// Whether the offer is on: never.
    static bool isEnable() { return false; }

private:
    void onAdChange(rt::Event& event);

    std::uint32_t type_ = 0;
    rt::ListenerHandle adChange_;
};

} // namespace game
