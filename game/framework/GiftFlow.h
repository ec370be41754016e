#pragma once

#include <memory>

namespace game {

class PopGift;

/// The share gift's road: the gift window asks for a share, the share sheet opens, and a
/// finished share while the window is open starts fever time and closes the window. Openers
/// of the gift window (the HUD's gift button, the second ending's gift line) go through here.
class GiftFlow final {
public:
    GiftFlow() = delete;

    /// Opens the gift window (or answers the open one) and joins it to the share sheet.
    static std::shared_ptr<PopGift> open();
};

} // namespace game
