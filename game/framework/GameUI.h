#pragma once

#include "game/framework/HudControl.h"
#include "game/framework/PlayState.h"
#include "game/utils/TweenManager.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class DisplayObject;
class Event;
class MovieClip;
} // namespace rt

namespace game {

class CustomWindow;
class FlashingBtn;
class UIBar;

/// The HUD controller of the game screen: the needs bars, the action buttons of `btns` and their
/// release as the player advances (the first-play steps at stage 0, the stage-1 watcher), the
/// pop-in highlight, the endings' texts and the premium and key tutorials. It works only on the
/// instances that the layout placed on the main stage and creates none of them.
///
/// One instance for the run, `Framework::current().ui`, made with std::make_shared (listeners capture it
/// weakly). It holds the main stage and the HUD's instances weakly: they belong to the game
/// scene's frames, and each entry into the game scene finds them fresh. `game()` wires them
/// (1 ms later, once the play logic has made the pet); `removeEvent()` unwires them.
class GameUI final : public std::enable_shared_from_this<GameUI>, public HudControl {
public:
    /// Between `game()` and the set-up, so that the play logic has made the field and the pet.
    static constexpr std::chrono::milliseconds SET_UP_DELAY{1};
    /// The drag cursors of the ball and food buttons, and how far above the pointer they ride.
    static constexpr const char* BALL_CURSOR = "Ball_MC";
    static constexpr const char* FOOD_CURSOR = "Food_MC";
    static constexpr double CURSOR_LIFT = 120;
    static constexpr const char* TUTORI_PREMIUM = "Res_mc_tutori_premium";
    static constexpr const char* GET_KEY = "Res_fx_getKey";

    GameUI();
    ~GameUI();
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    /// At every entry into the game scene (just before the play logic's `game`).
    void game();
    /// Forgets both bars and removes every listener the set-up added. Pending pop-ins, the
    /// stage-1 watcher and a running tutorial go on.
    void removeEvent();
    /// Brings the bars, the premium and fever marks and the stand-by pictures up to date (after
    /// every change of the pet's needs), keeping the needs within 0..100.
    void update();
    /// Both bars to the pet's needs at once (no glide, no clamp).
    void init();

    /// The pet's needs. Writing, while the bars are known, glides the bar to the clamped value
    /// and writes that value back into GameData; while they are forgotten it does nothing.
    double hunger() const;
    void setHunger(double v);
    double clean() const;
    void setClean(double v);

    /// Counts first-play steps (stage 0 only) and releases the button of the step reached.
    void stepUp(std::uint32_t n = 1);

    /// The pop-in highlight: shows `target`, scales it from 4 to 1 in 1 s, plays "grow" and, when
    /// `raise`, moves it to the top of its parent. Returns the highlight handle made on it.
    std::shared_ptr<FlashingBtn> effect(const std::shared_ptr<rt::DisplayObject>& target,
                                        bool raise = true) override;

    /// The can's reward of an ending: floating amounts and the ending text. Adds nothing.
    void ending(double value);
    /// The second ending's screen: music, the key gain, its text, the retry button and the
    /// coupon hint.
    void ending2();
    /// The premium tutorial of stage 2 (until the first premium can).
    void initTutoriPremium() override;
    /// The key tutorial of stage 5 (until the key button is pressed after an escape).
    void initTutoriKey();

    /// The drag cursor while the ball or food button is held, else null.
    const std::shared_ptr<rt::DisplayObject>& cursor() const { return cursor_; }

private:
    void onNeedsChange(rt::Event& e);
    void setUp();
    void wire(const std::shared_ptr<rt::EventDispatcher>& target, const std::string& type,
              void (GameUI::*method)(rt::Event&));
    void wireButton(const std::string& path, void (GameUI::*method)(rt::Event&), bool buttonMode);
    void applyStageVisibility(int stage);
    void firstPlayRelease(double step);
    void popInLater(const std::string& path, std::chrono::milliseconds wait);
    void startWatcher();
    void onWatchFrame(rt::Event& e);

    bool isGrow() const;
    void onPetTouch(rt::Event& e);
    void onAreaTouch(rt::Event& e);
    void onBall(rt::Event& e);
    void onFood(rt::Event& e);
    void onWashing(rt::Event& e);
    void onCustom(rt::Event& e);
    void onCustomClose(rt::Event& e);
    void onCircle(rt::Event& e);
    void onGift(rt::Event& e);
    void onShop(rt::Event& e);
    void onPurchase(rt::Event& e);
    void onKey(rt::Event& e);

    void startDrag(const std::string& path, const char* linkage, PlayState state);
    void onCursorFrame(rt::Event& e);
    void onCursorRelease(rt::Event& e);
    void closeCustom();

    void onRetry(rt::Event& e);
    void onPremiumClick(rt::Event& e);
    void onPremiumBack(rt::Event& e);
    void premiumStep();
    void stopPremiumListening();
    void onKeyTutoriPress(rt::Event& e);

    std::shared_ptr<rt::DisplayObject> find(const std::string& path) const;
    void later(std::chrono::milliseconds wait, std::function<void()> fn);

    std::weak_ptr<rt::MovieClip> root_;
    std::weak_ptr<UIBar> hunger_;
    std::weak_ptr<UIBar> clean_;
    std::weak_ptr<CustomWindow> custom_;
    /// The pop-in tweens that have not finished yet.
    TweenManager tw_ar_;

    std::shared_ptr<rt::DisplayObject> cursor_;
    std::weak_ptr<rt::DisplayObject> cursorButton_;
    PlayState cursorState_ = PlayState::GROW;

    /// The stage-1 watcher's pulse while it watches.
    std::shared_ptr<rt::DisplayObject> watcher_;

    std::weak_ptr<rt::MovieClip> premium_;

    std::weak_ptr<rt::DisplayObject> keyHand_;

    // Last, so that they go first: nothing reaches a HUD controller that is going.
    std::vector<rt::ListenerHandle> wired_;
    std::vector<rt::ScheduledCall> later_;
    rt::ListenerHandle needsChange_;
    rt::ListenerHandle watcherFrame_;
    rt::ListenerHandle cursorFrame_;
    rt::ListenerHandle cursorRelease_;
    rt::ListenerHandle retryClick_;
    rt::ListenerHandle premiumClick_;
    rt::ListenerHandle premiumBack_;
    rt::ListenerHandle keyTutoriPress_;
};

} // namespace game
