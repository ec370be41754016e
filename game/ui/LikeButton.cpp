/*
 * Supplies the shared link button with its page setting, one-time mark, gem amount and event name.
 */
#include "game/ui/LikeButton.h"

#include "game/MarkFlag.h"

namespace game {

namespace {
constexpr const char* SETTING = "URL_FACEBOOK";
} // namespace

std::string LikeButton::URL_FACEBOOK() {
    return address(SETTING);
}

LikeButton::LikeButton() : LinkGemButton({SETTING, MarkFlag::SOCIAL_PAGE, 10, "game-option-like"}) {}

} // namespace game
