/*
 * Builds one run of the game in order and then passes each screen change to the scene, logic, UI
 * and sound managers. init stores the root first, because platformStage and the managers look it
 * up through Framework::current(). The listeners it sets up live in the run's GameFlow slot and
 * call back into that slot. The screen entries expect init to have run, since they use the run's
 * scene, logic, UI, sound and data directly. Activation and deactivation switch the frame rate
 * between 45 and 1.
 */
#include "game/framework/GameFlow.h"

#include "game/GoldTimer.h"
#include "game/debug/Debug.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/GameUI.h"
#include "game/framework/SceneName.h"
#include "game/mobile/GameCenterManager.h"
#include "game/mobile/StopCheckManager.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/ui/BackManager.h"
#include "game/ui/GoldCounter.h"
#include "game/ui/IncomeTexts.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/InAppUtil.h"
#include "game/utils/Key.h"
#include "game/utils/SystemKeepAwake.h"
#include "game/utils/SystemSilentSwitch.h"
#include "game/utils/TimeSync.h"
#include "game/utils/VersionCheck.h"
#include "game/utils/VisitorCounter.h"
#include "runtime/Keyboard.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

#include <string>

namespace game {

namespace {

constexpr double ACTIVE_FRAME_RATE = 45;
constexpr double BACKGROUND_FRAME_RATE = 1;

// Null until init has set the root, and also while the root is on no stage, so callers test the
// result. The root hands out a plain pointer; shared_from_this turns it into a shared owner, which
// keeps the stage alive while the caller uses it.
std::shared_ptr<rt::Stage> platformStage() {
    auto& root = Framework::current().root;
    auto* stage = root ? root->stage() : nullptr;
    return stage ? std::static_pointer_cast<rt::Stage>(stage->shared_from_this()) : nullptr;
}

} // namespace

void GameFlow::onKeyDown(rt::Event& e) {
    auto& key = static_cast<rt::KeyboardEvent&>(e);
    if (key.keyCode() != rt::Keyboard::BACK && key.keyCode() != rt::Keyboard::BACKSPACE)
        return;
    // The naming screen leaves both keys to the platform, so Backspace edits the name.
    auto& run = Framework::current();
    if (run.scene && run.scene->scene == SceneName::INTRO)
        return;
    // Backspace belongs to a text field that has the keyboard: it must never close a dialog.
    if (key.keyCode() == rt::Keyboard::BACKSPACE) {
        // Only Backspace gets this check: the back key goes on to BackManager even while an input
        // field has the focus. No stage, or a focus on anything but an input field, counts as not
        // typing.
        auto stage = platformStage();
        auto* field = stage ? dynamic_cast<rt::TextField*>(stage->focus().get()) : nullptr;
        if (field && field->type() == rt::TextField::Type::Input)
            return;
    }
    // Comes after the exits above, because cancelling the event sooner would take the key from the
    // naming screen or the text field.
    key.preventDefault();
    key.stopImmediatePropagation();
    BackManager::back();
}

void GameFlow::onActivate(rt::Event&) {
    Framework::current().setSystemEnable(true);
    if (auto stage = platformStage())
        stage->setFrameRate(ACTIVE_FRAME_RATE);
}

void GameFlow::onDeactivate(rt::Event&) {
    // Frames still come in the background, at 1 a second, so per-frame code such as GameLogic's
    // ball camera looks at this flag. The new rate reaches the frame loop through the stage, which
    // GameHost's rate source reads.
    Framework::current().setSystemEnable(false);
    if (auto stage = platformStage())
        stage->setFrameRate(BACKGROUND_FRAME_RATE);
}

void GameFlow::init(const std::shared_ptr<rt::MovieClip>& mainStage) {
    auto& runtime = rt::Runtime::current();
    auto& run = Framework::current();
    auto& self = run.slot<GameFlow>();
    // Each step may use what the steps before it made; the log shows the order when it matters.
    auto step = [](const char* name) { rt::Log::debug(std::string("start-up: ") + name); };
    run.root = mainStage;
    step("Debug");
    Debug::init(run.root);
    step("GameScene");
    run.scene = std::make_shared<GameScene>();
    step("GameLogic");
    run.logic = std::make_shared<GameLogic>();
    step("GameData");
    run.data = std::make_shared<GameData>();
    step("GameUI");
    run.ui = std::make_shared<GameUI>();
    step("GameSound");
    run.sound = GameSound::getInstance();
    step("GoldTimer");
    run.goldTimer = std::make_shared<GoldTimer>();
    auto stage = platformStage();
    if (stage)
        stage->setQuality(rt::StageQuality::Low);
    step("Key");
    Key::init(stage);
    step("UpgradeManager");
    UpgradeManager::init();
    // Asking for a slot is enough to have its object made; GameLogic::game later asks for the same
    // GoldCounter.
    run.slot<GoldCounter>();
    run.slot<IncomeTexts>();
    step("StopCheckManager");
    StopCheckManager::init(run.root);
    step("SystemKeepAwake");
    SystemKeepAwake::init();
    step("SystemSilentSwitch");
    SystemSilentSwitch::init();
    step("ADMobUtil");
    ADMobUtil::getInstance()->init();
    step("FirebaseManager");
    FirebaseManager::init(run.root);
    step("VisitorCounter");
    VisitorCounter::init(runtime.settings().getString("VISITOR_COUNTER_SITE_KEY", ""));
    step("VersionCheck");
    self.versionCheck_ = std::make_shared<VersionCheck>(runtime.settings().getString("SERVER_BASE_URL", "") +
                                                        "/doraz/server/switch.php");
    step("hub listeners");
    // The listeners point at self and their handles are members of self, so both end with the
    // run's slot. Without a stage there is no key listener, while activation still arrives through
    // the root.
    if (stage)
        self.keyDown_ = stage->subscribe(rt::KeyboardEvent::KEY_DOWN, &self, &GameFlow::onKeyDown);
    self.activate_ = run.root->subscribe(rt::Event::ACTIVATE, &self, &GameFlow::onActivate);
    self.deactivate_ = run.root->subscribe(rt::Event::DEACTIVATE, &self, &GameFlow::onDeactivate);
    step("TimeSync");
    TimeSync::init(run.root);
    step("InAppUtil");
    InAppUtil::getInstance()->init();
}

void GameFlow::title() {
    auto& run = Framework::current();
    run.scene->title();
    run.logic->title();
    run.sound->title();
    // From 2 on game() shows the banner, so the title hides it again when the player comes back.
    // Below 2 it is left as it is.
    if (run.data->memoryLoad().isClear >= 2)
        ADMobUtil::getInstance()->hideBanner();
    if (run.data->memoryLoad().readyGameCenter)
        GameCenterManager::init();
}

void GameFlow::title2() {
    auto& run = Framework::current();
    run.scene->title2();
    run.logic->title2();
    if (run.data->memoryLoad().isClear >= 2)
        ADMobUtil::getInstance()->hideBanner();
}

void GameFlow::intro() {
    auto& run = Framework::current();
    run.logic->intro();
    run.scene->intro();
}

void GameFlow::game() {
    auto& run = Framework::current();
    // The logic reads the run's data while it builds the game, so levelInit has to be done by
    // then.
    run.data->levelInit();
    run.ui->game();
    run.logic->game();
    if (run.data->memoryLoad().isClear >= 2)
        ADMobUtil::getInstance()->showBanner();
}

void GameFlow::ending2() {
    Framework::current().ui->ending2();
}

} // namespace game
