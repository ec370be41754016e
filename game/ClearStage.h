#pragma once

namespace game {

/// The progress stage kept in the save record's `isClear`. It only ever moves through
/// `GameData::clearSave`. Readers compare with `>=` (2 or more opens the idle phase's features,
/// 4 or more the key features) or with equality; 3 is never used.
class ClearStage final {
public:
    ClearStage() = delete;

    /// A new player: first cycle and first-play tutorial (also what a missing key reads as).
    static constexpr int NEW_GAME = 0;
    /// The first ending has been reached.
    static constexpr int FIRST_ENDING = 1;
    /// The idle phase: the first per-can upgrade was bought after the first ending.
    static constexpr int IDLE = 2;
    /// The first, lemon-bought escape has been made.
    static constexpr int FIRST_ESCAPE = 4;
    /// The second ending has been left by its retry button.
    static constexpr int SECOND_ENDING = 5;
};

} // namespace game
