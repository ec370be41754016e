/*
 * Moves the main stage between its named scenes and wires up the buttons of the title and naming
 * screens. Scene changes funnel through `go`, while the set-up methods find buttons by name on the
 * root and attach handlers that lead to the next change. A start press may pass through an
 * interstitial first, so what follows it runs as a continuation that may come later. The title
 * set-ups raise the stage quality and the moves to naming and play lower it. Saved marks and the
 * memory record decide which title, start and ending a player gets.
 */
#include "game/framework/GameScene.h"

#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/media/SoundMaster.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/mobile/ad/ADTimer.h"
#include "game/popup/PopReset.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/net/UrlOpener.h"

namespace game {

namespace {

// Half size, placed in the root's coordinates because the hint becomes a direct child of the root.
constexpr double HINT_SCALE = 0.5;
constexpr double HINT_X = 425;
constexpr double HINT_Y = 450;

// Does nothing while there is no root or the root is not on a stage.
void setQuality(rt::StageQuality quality) {
    if (auto* stage = Framework::current().root ? Framework::current().root->stage() : nullptr)
        stage->setQuality(quality);
}

std::shared_ptr<rt::DisplayObject> named(const char* name) {
    return Framework::current().root ? Framework::current().root->getChildByName(name) : nullptr;
}

/// Sets the one-shot mark and logs its event the first time only.
void markOnce(int mark, const char* event) {
    // `isEnable` is true while the mark is still unused; `saveEnable` uses it up.
    if (!Framework::current().data->isEnable(mark))
        return;
    Framework::current().data->saveEnable(mark);
    FirebaseManager::logEvent(event);
}

} // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() = default;

// Needs the scene to be held by a shared_ptr already, so it cannot be called from the constructor.
// The cast is needed because the base class supplies the pointer.
std::shared_ptr<GameScene> GameScene::self() {
    return std::static_pointer_cast<GameScene>(shared_from_this());
}

void GameScene::go(const std::string& name, const Frame& frame) {
    // Set before the jump, so a frame script run by the jump already reads the new name.
    scene = name;
    if (const int* number = std::get_if<int>(&frame))
        Framework::current().root->gotoAndPlay(*number, name);
    else
        Framework::current().root->gotoAndPlay(std::get<std::string>(frame), name);
    dispatchEvent(rt::Event(rt::Event::CHANGE));
}

// Sets no quality here; `title` and `title2` do that.
void GameScene::goTitle() {
    go(SceneName::TITLE, 1);
}

void GameScene::goIntro() {
    setQuality(rt::StageQuality::Low);
    go(SceneName::INTRO);
}

void GameScene::goGame() {
    setQuality(rt::StageQuality::Low);
    go(SceneName::GAME);
}

void GameScene::goIntroSkip() {
    Framework::current().sound->title_bgm();
    goGame();
}

void GameScene::goEnding() {
    auto& record = Framework::current().data->memoryLoad();
    // Tested before `clearSave`, and the branch returns, so one call enters one ending. With
    // isClear 0 the scene plays from frame 1; with 1 or more it starts at "fast_ending" and the
    // music is started here.
    if (record.isClear == 0) {
        go(SceneName::ENDING, 1);
        Framework::current().data->clearSave(1);
        Framework::current().data->saveOption();
        markOnce(MarkFlag::GO_FIRST_ENDING, FirebaseManager::GO_FIRST_ENDING);
        return;
    }
    go(SceneName::ENDING, std::string("fast_ending"));
    Framework::current().sound->ending_bgm();
}

void GameScene::goEnding2() {
    go(SceneName::ENDING2, 1);
}

void GameScene::startButtonAd(std::function<void()> then) {
    auto ads = ADMobUtil::getInstance();
    // `then` is moved only inside this branch, so the direct call below still has it when any
    // condition fails. With an ad, the ad timer is updated before play goes on.
    if (ADTimer::isReady() && ads->isEnable() && ads->isInterstitialReady()) {
        ads->showPendingInterstitial([then = std::move(then)] {
            ADTimer::updateTime();
            then();
        });
        return;
    }
    then();
}

void GameScene::title() {
    setQuality(rt::StageQuality::High);
    Framework::current().sound->titleStop();
    Framework::current().sound->title_bgm();
    if (Framework::current().data->haveMemory()) {
        // The returning player's frame runs its own script (title2) before this returns.
        Framework::current().root->gotoAndStop(std::string_view("title2"));
        return;
    }
    Framework::current().root->stop();
    if (auto start = named("btn_start1"))
        start->listen(rt::MouseEvent::CLICK, self(), &GameScene::onTitleStart);
    markOnce(MarkFlag::TITLE_INIT, FirebaseManager::TITLE_INIT);
    // One hint at a time, even when the title is entered again before its start is pressed.
    removeHint();
    // The handle is kept so that `removeHint` can cancel the wait.
    hintDelay_ = rt::Runtime::current().scheduler().schedule(HINT_DELAY, [this] { showHint(); });
}

void GameScene::showHint() {
    auto hint = LinkageManager::getDisplayObject(HINT_LINKAGE);
    if (!hint || !Framework::current().root)
        return;
    // A hint never takes a press meant for the button beneath it.
    hint->setMouseEnabled(false);
    // Turning the mouse off on a container does not cover its children, so they are switched off
    // separately.
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(hint.get()))
        container->setMouseChildren(false);
    hint->setScaleX(HINT_SCALE);
    hint->setScaleY(HINT_SCALE);
    hint->setX(HINT_X);
    hint->setY(HINT_Y);
    Framework::current().root->addChild(hint);
    // Held weakly: the display list keeps the hint alive, and once that drops it there is nothing
    // left to remove.
    hint_ = hint;
}

void GameScene::removeHint() {
    // Covers both stages of a hint: one still waiting is cancelled, one already shown is taken off
    // its parent. Harmless when there is neither.
    hintDelay_.cancel();
    if (auto hint = hint_.lock()) {
        if (auto* parent = hint->parent())
            parent->removeChild(hint.get());
    }
    hint_.reset();
}

void GameScene::onTitleStart(rt::Event&) {
    markOnce(MarkFlag::TITLE_START, FirebaseManager::TITLE_START);
    // Comes before the ad and the scene change: after a press at 2 seconds, the hint due at 3 must
    // not appear over what follows.
    removeHint();
    std::weak_ptr<GameScene> weak = self();
    startButtonAd([weak] {
        if (auto s = weak.lock())
            s->goIntro();
    });
}

void GameScene::title2() {
    setQuality(rt::StageQuality::High);
    if (auto start = named("btn_start2"))
        start->listen(rt::MouseEvent::CLICK, self(), &GameScene::onTitle2Start);
    // Button mode belongs to Sprite, so a "btn_reset" of another type gets neither the mode nor
    // the listener.
    if (auto reset = std::dynamic_pointer_cast<rt::Sprite>(named("btn_reset"))) {
        reset->setButtonMode(true);
        reset->listen(rt::MouseEvent::CLICK, self(), &GameScene::onReset);
    }
    if (auto more = named("btn_more"))
        more->listen(rt::MouseEvent::CLICK, self(), &GameScene::onMore);
}

void GameScene::onTitle2Start(rt::Event&) {
    FirebaseManager::logEvent(FirebaseManager::TITLE2_START);
    std::weak_ptr<GameScene> weak = self();
    startButtonAd([weak] {
        auto s = weak.lock();
        if (!s)
            return;
        // Read when the continuation runs, not at the press. Saved memory may exist without a
        // name, and such a player goes through the naming screen first.
        const auto& name = Framework::current().data->memoryLoad().firstName;
        if (!name || name->empty())
            s->goIntro();
        else
            s->goGame();
    });
}

void GameScene::onReset(rt::Event&) {
    if (auto window = PopReset::create())
        resetDone_ = window->subscribe(rt::Event::COMPLETE, this, &GameScene::onResetDone);
}

// Removal must name the same event, object and method that `title2` registered. Afterwards the
// start button no longer leads into play through this handler.
void GameScene::onResetDone(rt::Event&) {
    if (auto start = named("btn_start2"))
        start->unlisten(rt::MouseEvent::CLICK, this, &GameScene::onTitle2Start);
}

void GameScene::onMore(rt::Event&) {
    auto& runtime = rt::Runtime::current();
    runtime.urlOpener().open(runtime.settings().getString("SERVER_BASE_URL"));
}

void GameScene::intro() {
    Framework::current().sound->title_bgm();
    if (auto next = named("btn_game_start"))
        next->listen(rt::MouseEvent::CLICK, self(), &GameScene::onGameStart);
}

void GameScene::onGameStart(rt::Event&) {
    auto field = std::dynamic_pointer_cast<rt::TextField>(named("tf_intro"));
    // An empty name leaves the button enabled, so the player can type one and press again.
    if (!field || field->text().empty())
        return;
    // One confirmation only: the button takes no further press while the egg opens.
    if (auto button = named("btn_game_start"))
        button->setMouseEnabled(false);
    markOnce(MarkFlag::INTRO_NEXT, FirebaseManager::INTRO_NEXT);
    introDelay_ = rt::Runtime::current().scheduler().schedule(INTRO_DELAY, [this] { goGame(); });
}

void GameScene::ending() {
    auto ads = ADMobUtil::getInstance();
    // An isClear of 1 shows no ad here; 2 or more does if the other conditions hold.
    if (Framework::current().data->memoryLoad().isClear >= 2 && ADTimer::isReady() && ads->isEnable() &&
        ads->isInterstitialReady())
        ads->showPendingInterstitial([] { ADTimer::updateTime(); });
}

void GameScene::endingRetry() {
    Framework::current().sound->endingStop();
    Framework::current().sound->candrop_loopStop();
    SoundMaster::stopAll();
    FirebaseManager::logEvent(FirebaseManager::ENDING2_RETRY);
    // Must stay last: it starts the title music, which a later `stopAll` could silence.
    goIntroSkip();
}

} // namespace game
