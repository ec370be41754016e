#pragma once

namespace game {

/// The HUD controller of the game screen.
class GameUI final {
public:
    GameUI();

    void game();
    /// The ending screens' pay-out: `value` lemons, shown by the ending texts and floating
    /// amounts that arrive with the HUD.
    void ending(double value);
    void ending2();
    /// Shows the pet's needs on the bars after every change of them (the bars come with the HUD).
    void update();
    /// Counts a step of the first-play tutorial (the tutorial comes with the HUD).
    void stepUp();
};

} // namespace game
