#pragma once

#include "game/popup/Popup.h"

#include <memory>

namespace game {

/// The key shop window. It arrives with the key shop's own work; until then `create` opens nothing and
/// answers null, which the HUD treats as a window that could not open.
class PopKey final : public Popup {
public:
    /// The open window, or null when none was made.
    static std::shared_ptr<PopKey> create();
};

} // namespace game
