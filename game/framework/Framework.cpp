#include "game/framework/Framework.h"

#include "game/GoldTimer.h"
#include "game/debug/Debug.h"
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
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/InAppUtil.h"
#include "game/utils/Key.h"
#include "game/utils/PlatformServices.h"
#include "game/utils/SystemKeepAwake.h"
#include "game/utils/SystemSilentSwitch.h"
#include "game/utils/TimeSync.h"
#include "game/utils/VersionCheck.h"
#include "game/utils/VisitorCounter.h"
#include "runtime/Device.h"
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

bool systemEnabled = true;
std::shared_ptr<VersionCheck> versionCheck;

constexpr double ACTIVE_FRAME_RATE = 45;
constexpr double BACKGROUND_FRAME_RATE = 1;

std::shared_ptr<rt::Stage> platformStage() {
    auto* stage = Framework::root ? Framework::root->stage() : nullptr;
    return stage ? std::static_pointer_cast<rt::Stage>(stage->shared_from_this()) : nullptr;
}

void onKeyDown(rt::Event& e) {
    auto& key = static_cast<rt::KeyboardEvent&>(e);
    if (key.keyCode() != rt::Keyboard::BACK && key.keyCode() != rt::Keyboard::BACKSPACE)
        return;
    // The naming screen leaves both keys to the platform, so Backspace edits the name.
    if (Framework::scene && Framework::scene->scene == SceneName::INTRO)
        return;
    // Backspace belongs to a text field that has the keyboard: it must never close a dialog.
    if (key.keyCode() == rt::Keyboard::BACKSPACE) {
        auto stage = platformStage();
        auto* field = stage ? dynamic_cast<rt::TextField*>(stage->focus().get()) : nullptr;
        if (field && field->type() == rt::TextField::Type::Input)
            return;
    }
    key.preventDefault();
    key.stopImmediatePropagation();
    BackManager::back();
}

void onActivate(rt::Event&) {
    systemEnabled = true;
    if (auto stage = platformStage())
        stage->setFrameRate(ACTIVE_FRAME_RATE);
}

void onDeactivate(rt::Event&) {
    systemEnabled = false;
    if (auto stage = platformStage())
        stage->setFrameRate(BACKGROUND_FRAME_RATE);
}

} // namespace

void Framework::init(const std::shared_ptr<rt::MovieClip>& mainStage) {
    auto& runtime = rt::Runtime::current();
    // Each step may use what the steps before it made; the log shows the order when it matters.
    auto step = [](const char* name) { rt::Log::debug(std::string("start-up: ") + name); };
    root = mainStage;
    step("Debug");
    Debug::init(root);
    step("GameScene");
    scene = std::make_shared<GameScene>();
    step("GameLogic");
    logic = std::make_shared<GameLogic>();
    step("GameData");
    data = std::make_shared<GameData>();
    step("GameUI");
    ui = std::make_shared<GameUI>();
    step("GameSound");
    sound = GameSound::getInstance();
    step("GoldTimer");
    goldTimer = std::make_shared<GoldTimer>();
    auto stage = platformStage();
    if (stage)
        stage->setQuality(rt::StageQuality::Low);
    step("Key");
    Key::init(stage);
    step("UpgradeManager");
    UpgradeManager::init();
    step("StopCheckManager");
    StopCheckManager::init(root);
    step("SystemKeepAwake");
    SystemKeepAwake::init();
    step("SystemSilentSwitch");
    SystemSilentSwitch::init();
    step("ADMobUtil");
    ADMobUtil::getInstance()->init();
    step("FirebaseManager");
    FirebaseManager::init(root);
    step("VisitorCounter");
    VisitorCounter::init(runtime.settings().getString("VISITOR_COUNTER_SITE_KEY", ""));
    step("VersionCheck");
    versionCheck = std::make_shared<VersionCheck>(runtime.settings().getString("SERVER_BASE_URL", "") +
                                                  "/doraz/server/switch.php");
    step("hub listeners");
    if (stage)
        stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, onKeyDown);
    root->addEventListener(rt::Event::ACTIVATE, onActivate);
    root->addEventListener(rt::Event::DEACTIVATE, onDeactivate);
    step("TimeSync");
    TimeSync::init(root);
    step("InAppUtil");
    InAppUtil::getInstance()->init();
}

bool Framework::isSystemEnable() { return systemEnabled; }

bool Framework::isAndroid() {
    return rt::Runtime::current().device().manufacturer().find("Android") != std::string::npos;
}

bool Framework::isIOS() { return rt::Runtime::current().device().manufacturer().find("iOS") != std::string::npos; }

void Framework::title() {
    scene->title();
    logic->title();
    sound->title();
    if (data->memoryLoad().isClear >= 2)
        ADMobUtil::getInstance()->hideBanner();
    if (data->memoryLoad().readyGameCenter)
        GameCenterManager::init();
}

void Framework::title2() {
    scene->title2();
    logic->title2();
    if (data->memoryLoad().isClear >= 2)
        ADMobUtil::getInstance()->hideBanner();
}

void Framework::intro() {
    logic->intro();
    scene->intro();
}

void Framework::game() {
    data->levelInit();
    ui->game();
    logic->game();
    if (data->memoryLoad().isClear >= 2)
        ADMobUtil::getInstance()->showBanner();
}

void Framework::ending2() { ui->ending2(); }

void Framework::reset() {
    goldTimer.reset();
    sound.reset();
    ui.reset();
    data.reset();
    logic.reset();
    scene.reset();
    root.reset();
    versionCheck.reset();
    systemEnabled = true;
    PlatformServices::reset();
}

} // namespace game
