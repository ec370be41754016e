#pragma once

#include "game/framework/SceneName.h"
#include "runtime/EventDispatcher.h"
#include "runtime/ListenerHandle.h"
#include "runtime/Scheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace rt {
class DisplayObject;
}

namespace game {

/// The scene flow: moves the main stage (Framework::current().root) between its named scenes, remembers
/// the current one and announces every change with rt::Event::CHANGE. The announcement comes
/// after `scene` is set and after the destination frame's script has run, so its listeners
/// (the idle ticker, the tutorial hands, the next-upgrade gauge) see the new scene set up.
///
/// It also runs the two title screens, the naming screen's confirmation, the interstitial that
/// may come before play and after an ending, and the ways back from the endings into play.
///
/// One instance for the run, Framework::current().scene. Listeners it puts on the title and naming
/// buttons capture it weakly; the buttons are fresh instances at each entry of their scene, so
/// each entry adds its own.
class GameScene final : public rt::EventDispatcher {
public:
    /// How long the new player's title waits before it points at the start button.
    static constexpr std::chrono::milliseconds HINT_DELAY{3'000};
    /// Between the naming screen's confirmation (the egg opens) and the game.
    static constexpr std::chrono::milliseconds INTRO_DELAY{1'000};
    static constexpr const char* HINT_LINKAGE = "Res_mc_tutori_ball";

    GameScene();
    ~GameScene() override;

    /// The current scene name; "title" from construction. Set only by the scene changes below:
    /// the returning player's title and the reset dialog's return keep "title".
    std::string scene = SceneName::TITLE;

    void goTitle();
    void goIntro();
    void goGame();
    /// The title music, then the game: the way back into play after an ending.
    void goIntroSkip();
    /// The pet has fallen off the field: the first ending at stage 0, else the short one.
    void goEnding();
    void goEnding2();

    /// The set-up of the title screens and the naming screen, from their frame scripts.
    void title();
    void title2();
    void intro();

    /// The returning player's start button; public so the reset dialog can unhook it.
    void onTitle2Start(rt::Event& e);
    void onResetDone(rt::Event& e);

    /// After a later ending: the interstitial, when one is due; nothing waits for it.
    void ending();
    /// Stops the ending's sounds and goes back into play.
    void endingRetry();

private:
    /// A frame within the scene: a number counted from the scene's first frame, or a label.
    using Frame = std::variant<int, std::string>;
    void go(const std::string& name, const Frame& frame = 1);
    /// Runs `then` after an interstitial when one is due, ready and set up; else at once.
    void startButtonAd(std::function<void()> then);
    void onTitleStart(rt::Event& e);
    void onGameStart(rt::Event& e);
    void onReset(rt::Event& e);
    void onMore(rt::Event& e);
    void showHint();
    void removeHint();
    std::shared_ptr<GameScene> self();

    std::weak_ptr<rt::DisplayObject> hint_;
    rt::ScheduledCall hintDelay_;
    rt::ScheduledCall introDelay_;
    rt::ListenerHandle resetDone_;
};

} // namespace game
