/*
 * Configures the shared link button for the video channel and its bonus.
 */
#include "game/ui/YoutubeButton.h"

#include "game/MarkFlag.h"

namespace game {

YoutubeButton::YoutubeButton()
    : LinkGemButton({"URL_YOUTUBE", MarkFlag::VIDEO_CHANNEL, 30, "game-option-youtube"}) {}

} // namespace game
