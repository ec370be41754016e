#pragma once

namespace game {

/// What the pet is doing; most HUD buttons act only in GROW. HIT is only ever a request.
struct PlayState final {
    static constexpr const char* GROW = "grow";
    static constexpr const char* MINIGAME = "minigame";
    static constexpr const char* FOOD = "food";
    static constexpr const char* WASHING = "washing";
    static constexpr const char* CUSTOM = "custom";
    static constexpr const char* CICLE = "cicle";
    static constexpr const char* HIT = "hit";
};

} // namespace game
