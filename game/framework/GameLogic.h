#pragma once

#include "game/framework/PlayControl.h"
#include "game/framework/PlayState.h"
#include "runtime/ListenerHandle.h"
#include "runtime/Point.h"
#include "runtime/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Event;
namespace gpu {
class GpuClip;
}
} // namespace rt

namespace game {

class BallGpu;
class FieldGpu;
class PetGpu;
class ScrollFieldGpu;
class WashingGpu;
class WaterGpu;

/// The play logic: the play state, the play field and the pet of each game, the player's care
/// actions (tapping the pet, feeding, washing, customising, the cycle that ends with a can), the
/// ball game, the naming screen and the entries of the title and game scenes. One instance for
/// the run, `Framework::current().logic`.
///
/// A game runs from `game()` (each entry into the game scene) to `removeGame()` (an ending, a
/// language change). Between games `pet`, `res` and `washing` are null and only the title
/// entries, the naming screen and `randomName` may be used.
///
/// Ownership: the logic owns the field (also held by the GPU root while shown), the pet actor
/// (also held by the field's pet container), the camera, the ball, the washing clip and its
/// drops. Every listener it adds captures it weakly and is removed when the game is torn down,
/// so nothing doubles at the next game start. The auto-clicker guard lives for the whole run.
class GameLogic final : public std::enable_shared_from_this<GameLogic>, public PlayControl {
public:
    /// The ball starts this far right of and above the pet's clip.
    static constexpr double ballpx = 30;
    static constexpr double ballpy = 150;
    /// From this hit on the ball shows its fever look and each hit pays double (and the super
    /// ball bonus).
    static constexpr double BALL_FEVER_HITS = 30;
    /// Between the ball's appearance and the first toss.
    static constexpr std::chrono::milliseconds BALL_SET_UP_DELAY{1'000};
    /// The pet's walking range on the field.
    static constexpr double DISTRICT = 650;
    /// The number of pet-name keys ("GameLogic-pet_name1" …).
    static constexpr int PET_NAME_COUNT = 33;
    /// Once the falling pet's y passes this, the cycle ending enters the ending scene.
    static constexpr double FALL_END_Y = 1000;

    GameLogic();
    ~GameLogic();
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    /// The current play state; GROW at each game start.
    PlayState state() const override { return state_; }
    /// The pet actor and the play field of the running game; null between games.
    std::shared_ptr<PetGpu> pet;
    std::shared_ptr<FieldGpu> res;
    /// The washing clip while one runs.
    std::shared_ptr<WashingGpu> washing;
    /// The ball while a ball game runs.
    std::shared_ptr<BallGpu> ball;

    /// The title scene: selects the language the player chose.
    void title();
    /// The returning player's title: re-arms its one-shot mark.
    void title2();
    /// The naming screen: a random name to start from, the next button shown only while the
    /// name is not empty, the random button, and the name kept when the next button is pressed.
    void intro();
    /// The game scene: a new field and pet, the camera, the music and the play listeners.
    void game();

    /// The state machine: "hit" is a tap on the pet (refused by the auto-clicker guard, and
    /// otherwise only a hit sequence and sounds); the current state again does nothing; any
    /// other state is entered with its action ("minigame" starts the ball game, "food" feeds,
    /// "washing" washes, "custom" stops the pet).
    void switchState(PlayState s);
    /// Back to GROW once the customisation window has closed.
    void endCustom();
    /// Starts a washing unless one runs.
    void startWashing();
    /// The cycle button: the pet runs off ("cicle"), and the cycle ending follows its run.
    void startCycle();
    /// A tap on the GPU layer during the ball game, at (x, y) of the design stage: counts, tosses
    /// and pays unless the tap is refused. Taps count only once the ball game is set up with
    /// `ball1` owned from stage 1 (GPU touches reach it by themselves then).
    void hitBall(double x, double y);
    /// Whether the running ball game counts taps as hits.
    bool isCountingHits() const { return countingHits_; }

    /// The cycle ending: the field empties, the pet falls out of it, then the ending scene.
    void ending();
    /// Back from the first ending into the game, keeping the pet's name and looks.
    void createTipPop();

    /// Removes the listeners that `game()` adds (and those of a running ball game or washing).
    void removeEvent();
    /// Tears the game down: listeners, the field off the GPU root, the pet, the camera, the
    /// ball, the washing; each part disposed.
    void removeGame() override;

    /// A random pet name of the selected language (empty names skipped); "" when it has none.
    static std::string randomName();

    /// The auto-clicker guard: whether a tap at `point` (main stage units) is refused. A run of
    /// taps on one spot (less than 1 unit apart) is accepted for 21 taps, then refused with a
    /// growing chance, and always from the 41st tap until one lands elsewhere.
    bool isMacro(const rt::Point& point);

private:
    /// The game start's hooks of the boost, the daily gift and the starter-pack offer.
    void offerGifts(int stage);
    std::shared_ptr<rt::gpu::GpuClip> area() const;
    /// The pet clip's position in the area's coordinates.
    std::optional<rt::Point> petPoint() const;

    void onPetOpen();
    void onPetComplete(rt::Event& e);
    void onNamePress(rt::Event& e);
    void onMainFrame(rt::Event& e);

    void startBallGame();
    void setUpBallGame();
    void placeBall();
    void ballTose();
    void ballBonus(double x, double y);
    void onBallTouch(rt::Event& e);
    void onBoundRight(rt::Event& e);
    void onBoundBottom(rt::Event& e);
    void endBallGame();
    void removeBallEvents();
    void disposeBall();

    void onWashingFrame(rt::Event& e);
    void onWashingEnd(rt::Event& e);
    /// Ends the running washing; a teardown leaves the state and the pet alone.
    void endWashing(bool teardown);

    void onFallFrame(rt::Event& e);

    void onIntroFrame(rt::Event& e);
    void stopRandomPulse();
    void onRandomName(rt::Event& e);
    void onNextName(rt::Event& e);
    void removeIntroEvents();

    std::shared_ptr<ScrollFieldGpu> camera_;
    std::vector<std::shared_ptr<WaterGpu>> waters_;
    bool washingDone_ = false;

    std::optional<rt::Point> macroPoint_;
    std::uint32_t macroCount_ = 0;

    bool countingHits_ = false;

    double fallSpeed_ = 0;
    bool falling_ = false;
    /// The starter-pack window waits for the daily gift's close once per run.
    bool starterPackOffered_ = false;
    std::vector<rt::ListenerHandle> gameHooks_;

    bool introRunning_ = false;

    PlayState state_ = PlayState::GROW;

    // Last, so that they go first: no call of a dying logic can come in.
    rt::ScheduledCall ballSetUp_;
    rt::ListenerHandle mainFrame_;
    rt::ListenerHandle petComplete_;
    rt::ListenerHandle namePress_;
    rt::ListenerHandle washingFrame_;
    rt::ListenerHandle washingEnd_;
    rt::ListenerHandle ballTouch_;
    rt::ListenerHandle boundRight_;
    rt::ListenerHandle boundBottom_;
    rt::ListenerHandle fallFrame_;
    rt::ListenerHandle introFrame_;
    rt::ListenerHandle randomName_;
    rt::ListenerHandle nextName_;
};

} // namespace game
