#pragma once

#include "game/popup/Popup.h"

#include <memory>

namespace game {

/// The gift window. It arrives with the gift window's own work; until then `create` opens
/// nothing and answers null.
class PopGift final : public Popup {
public:
    /// The open window, or null when none was made.
    static std::shared_ptr<PopGift> create();
};

} // namespace game
