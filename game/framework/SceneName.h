#pragma once

namespace game {

/// The named scenes of the main stage, entered through GameScene.
struct SceneName final {
    static constexpr const char* TITLE = "title";
    static constexpr const char* INTRO = "intro";
    static constexpr const char* GAME = "game";
    static constexpr const char* ENDING = "ending";
    static constexpr const char* ENDING2 = "ending2";
};

} // namespace game
