#pragma once

#include "game/ui/LinkGemButton.h"

namespace game {

/// The maker's video channel, with its one-time bonus of 30 gems.
class YoutubeButton final : public LinkGemButton {
public:
    YoutubeButton();
};

} // namespace game
