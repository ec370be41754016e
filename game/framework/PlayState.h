#pragma once

#include <optional>
#include <string_view>

namespace game {

/// What the pet is doing; most HUD buttons act only in GROW. HIT is only ever a request: the
/// play logic never holds it.
enum class PlayState { GROW, MINIGAME, FOOD, WASHING, CUSTOM, CICLE, HIT };

/// The state's own text ("grow", "minigame", "food", "washing", "custom", "cicle", "hit"), as
/// the state report shows it.
constexpr std::string_view toString(PlayState state) {
    switch (state) {
    case PlayState::GROW:
        return "grow";
    case PlayState::MINIGAME:
        return "minigame";
    case PlayState::FOOD:
        return "food";
    case PlayState::WASHING:
        return "washing";
    case PlayState::CUSTOM:
        return "custom";
    case PlayState::CICLE:
        return "cicle";
    case PlayState::HIT:
        return "hit";
    }
    return {};
}

/// The state a text names (as `toString` writes it), if any.
constexpr std::optional<PlayState> playStateFromString(std::string_view text) {
    for (const auto state : {PlayState::GROW, PlayState::MINIGAME, PlayState::FOOD, PlayState::WASHING,
                             PlayState::CUSTOM, PlayState::CICLE, PlayState::HIT}) {
        if (toString(state) == text)
            return state;
    }
    return std::nullopt;
}

} // namespace game
