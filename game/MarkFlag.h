#pragma once

namespace game {

/// The numbers of the one-shot marks kept in the save record's `newMark` list. A mark is
/// enabled (not yet done) until `GameData::saveEnable(n)` sets it; `saveEnable(n, false)`
/// re-arms it. Numbers outside MIN..MAX name no mark: setting one is refused, reading one says
/// enabled.
class MarkFlag final {
public:
    MarkFlag() = delete;

    static constexpr int MIN = 1;
    static constexpr int MAX = 60;
    static constexpr bool isValid(int n) { return n >= MIN && n <= MAX; }

    /// Re-armed at every lemon-bought escape.
    static constexpr int ESCAPE_BUTTON = 1;
    /// The ball hint ends once a ball game reaches 60 hits.
    static constexpr int BALL_HINT = 3;
    /// Milestone prompts at 10, 100 … 10,000,000 lemons.
    static constexpr int ASK_10 = 5;
    static constexpr int ASK_100 = 6;
    static constexpr int ASK_1000 = 18;
    static constexpr int ASK_10000 = 19;
    static constexpr int ASK_100000 = 20;
    static constexpr int ASK_1000000 = 21;
    static constexpr int ASK_10000000 = 22;
    /// The shop opened at stage 4 or later (the shop button's new-mark goes).
    static constexpr int SHOP_NEW_MARK = 9;
    /// Re-armed at every returning player's title.
    static constexpr int RETURNING_TITLE = 14;
    /// The first premium can while the stage is below 4.
    static constexpr int FIRST_PREMIUM = 15;
    /// The shop's first tutorial.
    static constexpr int SHOP_TUTORIAL = 16;
    /// The second fever window's first opening.
    static constexpr int FIRST_FEVER2 = 17;
    /// The new player's title start button.
    static constexpr int TITLE_START = 29;
    /// First-play tutorial steps 0 to 4.
    static constexpr int TUTORIAL_STEP0 = 30;
    static constexpr int TUTORIAL_STEP1 = 31;
    static constexpr int TUTORIAL_STEP2 = 32;
    static constexpr int TUTORIAL_STEP3 = 33;
    static constexpr int TUTORIAL_STEP4 = 34;
    /// The first ending begins.
    static constexpr int GO_FIRST_ENDING = 35;
    /// The first ending's closing frame.
    static constexpr int FIRST_ENDING = 36;
    /// The first return from the first ending.
    static constexpr int ENDING_HOME = 37;
    /// The tip window is made, and closed.
    static constexpr int TIP_CREATED = 38;
    static constexpr int TIP_COMPLETE = 40;
    /// The naming screen is confirmed.
    static constexpr int INTRO_NEXT = 41;
    /// The new player's title is shown.
    static constexpr int TITLE_INIT = 42;
    /// The first level of the first per-tap, per-second and per-can upgrade.
    static constexpr int HELP_UPGRADE1 = 43;
    static constexpr int HELP_UPGRADE2 = 44;
    static constexpr int HELP_UPGRADE3 = 45;
    /// The key tutorial (set at the key button, re-armed at the end of the escape ending).
    static constexpr int KEY_TUTORIAL = 46;
    /// The key tutorial's first showing.
    static constexpr int KEY_TUTORIAL_SHOWN = 47;
    /// The fever tutorial is done.
    static constexpr int FEVER_TUTORIAL = 48;
    /// The shop opened at stage 2 or later.
    static constexpr int EXCLAM_SHOP = 50;
    /// The first fever.
    static constexpr int FIRST_FEVER = 53;
    /// The first ball game at stage 2 or later.
    static constexpr int FIRST_BALL_GAME2 = 54;
    /// The first every-20-levels milestone window.
    static constexpr int FIRST_LV20 = 55;
    /// The first dice throw.
    static constexpr int FIRST_DICE = 56;
    /// The first press of the social-page button.
    static constexpr int SOCIAL_PAGE = 57;
    /// The shop's level-20 hint clip.
    static constexpr int SHOP_LV20_HINT = 58;
    /// The first every-20-levels doubling.
    static constexpr int FIRST_LV20_DOUBLING = 59;
    /// The first press of the video-channel button.
    static constexpr int VIDEO_CHANNEL = 60;
};

} // namespace game
