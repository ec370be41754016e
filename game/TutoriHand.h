#pragma once

#include "game/TutoriPoll.h"
#include "game/utils/TweenManager.h"
#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Timer;
} // namespace rt

namespace game {

/// The tutorial hands: pointing-hand hints that lead a new player from the first upgrade to the
/// first escape. A poll every 500 ms picks one main hint from the progress (TutoriPoll) while a
/// game runs at stages 1 to 3; the ball game, the play field, the upgrade shop and its rows and
/// the HUD ask for further hints. Hint clips never take touches, except the first-upgrade
/// cover, whose press opens the shop.
///
/// A hint the player dismissed does not come back while the poll keeps choosing its kind: the
/// kind chosen last (`state`) outlives the hint.
class TutoriHand final : public std::enable_shared_from_this<TutoriHand> {
public:
    static constexpr std::chrono::milliseconds POLL{500};
    /// The first-upgrade hand follows its cover after this.
    static constexpr std::chrono::milliseconds FULL_HAND_DELAY{500};
    /// Kinds of main hint (`state`).
    static constexpr const char* UPGRADE_FULL = "tutoriUpgradeFull";
    static constexpr const char* UPGRADE = "tutoriUpgrade";
    static constexpr const char* BALL_GUID = "tutoriBallGuid";
    static constexpr const char* CYCLE = "cycleTutori";
    static constexpr const char* FEVER = "feverTutori";
    static constexpr const char* TUTORI_999 = "Tutori999";
    /// The ball-tap hint stops for good at this hit of a ball game.
    static constexpr double BALL_HINT_HITS = 60;

    /// The current run's hands, made at the first call of the run.
    static std::shared_ptr<TutoriHand> getInstance();

    TutoriHand() = default;
    TutoriHand(const TutoriHand&) = delete;
    TutoriHand& operator=(const TutoriHand&) = delete;

    /// Whether the ball-tap hint may show.
    bool enable = true;

    /// Starts the poll 1 ms later (the play logic at each game start at stages 1 to 3).
    void init();
    /// Whether the poll runs.
    bool isPolling() const { return timer_ != nullptr; }
    /// The kind of main hint chosen last, "" before any.
    const std::string& state() const { return state_; }

    /// Offers the ball-tap hint (at every toss of the ball game).
    void tutoriBall();
    /// Takes the ball-tap hint away (at every hit and at the end of the ball game).
    void removeTutoriBall();
    /// The hand on the ball button, while the ball game can earn the next upgrade.
    void tutoriBallGuid();
    /// Points at the lemon counter for `shown`: the first key costs 999 lemons (a tap on the
    /// field's hanging key before stage 4).
    void initTutori999(std::chrono::milliseconds shown);
    /// Takes the main hint off its parent (the cycle button, the premium tutorial).
    void removeTutori();
    /// Takes the shop hint off its parent.
    void removeTutoriShop();
    /// A hand on a shop row, pointing at its buy button; it goes at the row's next complete
    /// event (a purchase). Returns the hand.
    std::shared_ptr<rt::DisplayObject> slotTutori(const std::shared_ptr<rt::DisplayObjectContainer>& row);
    /// A hand on a shop row whose 20-level doubling waits; it goes at the row's next complete
    /// event. Returns the hand.
    std::shared_ptr<rt::DisplayObject> slotTutoriLv20(const std::shared_ptr<rt::DisplayObjectContainer>& row);
    /// A hand on the shop window's close button, until the next shop hint or the window goes.
    void shopCloseTutori(const std::shared_ptr<rt::DisplayObjectContainer>& container);
    /// The hand on the key button: it becomes the main hint, in `container` (the button group),
    /// and is returned so that its caller can take it away.
    std::shared_ptr<rt::DisplayObject>
    keyTutori(const std::shared_ptr<rt::DisplayObjectContainer>& container);

    /// The hints on screen, null when none (tests and the state report).
    std::shared_ptr<rt::DisplayObject> mainHint() const { return tutori_.lock(); }
    std::shared_ptr<rt::DisplayObject> coverHint() const { return tutori_full_.lock(); }
    std::shared_ptr<rt::DisplayObject> shopHint() const { return tutori_shop_.lock(); }
    std::shared_ptr<rt::DisplayObject> ballHint() const { return tutori_ball_.lock(); }
    std::shared_ptr<rt::DisplayObject> counterHint() const { return tutori_999_.lock(); }

private:
    void poll();
    void endPoll();
    TutoriPoll::Facts facts() const;
    void showKind(TutoriPoll::Kind kind);
    void tutoriUpgradeFull();
    void tutoriUpgrade();
    void cycleTutori();
    void feverTutori();
    void tutori999();
    /// Takes the main hint away, records `kind` and shows `hint` as the main hint in `parent`;
    /// a press on `dismissPath` (a path of the main stage) takes it away while the kind holds.
    void showMain(const char* kind, const std::shared_ptr<rt::DisplayObject>& hint,
                  const std::shared_ptr<rt::DisplayObjectContainer>& parent, const char* dismissPath);
    std::shared_ptr<rt::DisplayObject> shopHand(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                                                double x, double y, double sx, double sy);
    /// A shop hand on `row` that goes at the row's next complete event (a purchase).
    std::shared_ptr<rt::DisplayObject> rowHand(const std::shared_ptr<rt::DisplayObjectContainer>& row,
                                               double x, double y, double sx, double sy);
    bool shopOpen() const;
    bool giftOpen() const;
    bool isFeverOpen() const;
    bool hudParked() const;
    bool inBallGame() const;

    std::weak_ptr<rt::DisplayObject> tutori_;
    std::weak_ptr<rt::DisplayObject> tutori_full_;
    std::weak_ptr<rt::DisplayObject> tutori_shop_;
    std::weak_ptr<rt::DisplayObject> tutori_ball_;
    std::weak_ptr<rt::DisplayObject> tutori_999_;
    std::string state_;
    TweenManager tm_;

    // The registrations last, so that they go before the state their calls reach.
    std::unique_ptr<rt::Timer> timer_;
    rt::ListenerHandle timerListener_;
    rt::ListenerHandle sceneListener_;
    rt::ScheduledCall startCall_;
    rt::ScheduledCall fullCall_;
    rt::ScheduledCall removal999_;
    rt::ListenerHandle dismiss_;
    rt::ListenerHandle coverPress_;
    rt::ListenerHandle shopDone_;
};

} // namespace game
