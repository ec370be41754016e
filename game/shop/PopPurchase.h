#pragma once

#include "game/popup/Popup.h"

#include <memory>

namespace game {

/// The gem shop window. It arrives with the gem shop's own work; until then `create` opens nothing and
/// answers null.
class PopPurchase final : public Popup {
public:
    /// The open window, or null when none was made.
    static std::shared_ptr<PopPurchase> create();
};

} // namespace game
