#pragma once

#include "game/ui/LinkGemButton.h"

#include <string>

namespace game {

/// The maker's social page, with its one-time bonus of 10 gems.
class LikeButton final : public LinkGemButton {
public:
    /// The page's address (the options window opens it too, without a bonus).
    static std::string URL_FACEBOOK();

    LikeButton();
};

} // namespace game
