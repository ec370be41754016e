#pragma once

#include "game/popup/Popup.h"

#include <memory>

namespace game {

/// The upgrade shop window. It arrives with the shop's own work; until then `create` opens nothing and
/// answers null, which the HUD treats as a shop that could not open.
class PopShop final : public Popup {
public:
    /// The open window, or null when none was made.
    static std::shared_ptr<PopShop> create();
};

} // namespace game
