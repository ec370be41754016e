/*
 * Drives the game along one timeline: the constructor binds scripts to frames, and each script
 * starts a screen, a sound or a reward as the playhead arrives. The start-up frames stop the
 * playhead and let it go on when their work reports back: the GPU layer, then the game flow, the
 * field and pet conversions, and the localized texts. Later frames mostly hand over to the game
 * flow, the HUD controller and the sound. `StageData` holds the screen scale that `update`
 * computes and the logo fitting and view rectangle read, so the design size must be set there
 * before the first `update`.
 */
#include "game/framework/MainStage.h"

#include "game/FeverRain.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/event/EventManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFlow.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/GameUI.h"
#include "game/framework/SceneName.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/GpuMain.h"
#include "game/gpu/PetGpu.h"
#include "game/gpu/StageData.h"
#include "game/media/SoundMaster.h"
#include "game/ui/GoldCounter.h"
#include "game/utils/FlurryManager.h"
#include "game/utils/GameAssets.h"
#include "game/utils/Localizing.h"
#include "game/utils/LocalizingSprite.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuLayer.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

namespace {

constexpr double DESIGN_WIDTH = 640;
constexpr double DESIGN_HEIGHT = 960;
constexpr std::chrono::milliseconds START_UP_STEP{500};
constexpr const char* LOGO = "mc_img";
/// The second ending's five falling lemons, after its script.
constexpr std::array<std::chrono::milliseconds, 5> ENDING2_LEMONS{
    std::chrono::milliseconds{500}, std::chrono::milliseconds{700}, std::chrono::milliseconds{900},
    std::chrono::milliseconds{1'100}, std::chrono::milliseconds{1'300}};

std::string lowerCase(std::string s) {
    // `std::tolower` is undefined for negative values other than EOF, so each character is taken
    // as unsigned.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

MainStage::MainStage() {
    // The main stage's own area is the play field's: a press that no control or panel of the
    // HUD takes (over art that lets presses through, such as the ball game's score panel)
    // belongs to the GPU layer beneath.
    setMouseEnabled(false);
    childAdded_ = subscribe(rt::Event::ADDED, this, &MainStage::onChildAdded);
    addStartUpScripts();
    addSceneScripts();
    addEndingScripts();
}

MainStage::~MainStage() = default;

void MainStage::later(std::chrono::milliseconds wait, std::function<void()> fn) {
    // Calls that have run are swept out whenever a new one is added, so the list does not grow
    // over a long run. The others stay, because several may be waiting at once.
    std::erase_if(later_, [](const rt::ScheduledCall& call) { return !call.pending(); });
    later_.push_back(rt::Runtime::current().scheduler().schedule(wait, std::move(fn)));
}

void MainStage::addStartUpScripts() {
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { frame2(); });
    addFrameScript(3, [this] { frame3(); });
    addFrameScript(4, [this] { frame4(); });
}

void MainStage::addSceneScripts() {
    addFrameScript(22, [this] { frame22(); });
    addFrameScript(23, [this] { frame23(); });
    addFrameScript(24, [this] { frame24(); });
    addFrameScript(25, [this] { frame25(); });
    addFrameScript(FRAME_GAME, [this] { frame26(); });
    addFrameScript(FRAME_PARK, [this] { frame29(); });
}

// The first ending and the fast ending lie on the same timeline. The stop in `frame360` keeps the
// first from playing on into the second.
void MainStage::addEndingScripts() {
    addFrameScript(FRAME_ENDING, [this] { showCounter(); });
    addFrameScript(269, [this] { frame269(); });
    addFrameScript(357, [this] { frame357(); });
    addFrameScript(FRAME_FIRST_ENDING_END, [this] { frame360(); });
    addFrameScript(FRAME_FAST_ENDING, [this] { frame361(); });
    addFrameScript(379, [this] { frame379(); });
    addFrameScript(402, [this] { frame402(); });
    addFrameScript(433, [this] { frame433(); });
    addFrameScript(FRAME_ENDING_END, [this] { frame463(); });
    addFrameScript(FRAME_ENDING2, [this] { showCounter(); });
    addFrameScript(FRAME_ENDING2_END, [this] { frame466(); });
}

void MainStage::update() {
    auto* platform = stage();
    if (!platform)
        return;
    StageData::current().moniterWidth = platform->stageWidth();
    StageData::current().moniterHeight = platform->stageHeight();
    // The axes scale independently, so the 640 by 960 design fills the whole screen. A stage of
    // 1280 by 1440 gives scaleX 2 and scaleY 1.5.
    StageData::current().scaleX = StageData::current().moniterWidth / StageData::current().stageWidth;
    StageData::current().scaleY = StageData::current().moniterHeight / StageData::current().stageHeight;
    setScaleX(StageData::current().scaleX);
    setScaleY(StageData::current().scaleY);
    // The centre is given in design units and scaled like the rest: at scales 2 and 1.5 it lies at
    // 1330, 487.5.
    setProjectionCenter({665 * StageData::current().scaleX, 325 * StageData::current().scaleY});
    // Still null during the first call, which `frame1` makes before it creates the layer.
    if (sl)
        sl->setViewPort(
            {0, 0, DESIGN_WIDTH * StageData::current().scaleX, DESIGN_HEIGHT * StageData::current().scaleY});
    if (auto logo = getChildByName(LOGO))
        fitLogo(*logo);
}

// Undoes the uneven stretch of the stage for the logo. At scales 2 and 1.5 the smaller is 1.5, so
// the logo gets 0.75 and 1, and both axes end at 1.5 on screen. Before the scales are known there
// is nothing to divide by, and the logo is left as it is.
void MainStage::fitLogo(rt::DisplayObject& logo) {
    const auto& screen = StageData::current();
    if (screen.scaleX <= 0 || screen.scaleY <= 0)
        return;
    const double m = std::min(screen.scaleX, screen.scaleY);
    logo.setScaleX(m / screen.scaleX);
    logo.setScaleY(m / screen.scaleY);
}

void MainStage::onChildAdded(rt::Event& event) {
    // The title frames make a fresh logo at each entry; it must keep its shape from its first
    // frame, not only after the next resize.
    auto* logo = dynamic_cast<rt::DisplayObject*>(event.target());
    // The target can be another child or something deeper in the tree, so both parent and name are
    // checked.
    if (logo && logo->parent() == this && logo->name() == LOGO)
        fitLogo(*logo);
}

// Leaves frame 1 once the GPU layer has created its root.
void MainStage::onStart() {
    nextFrame();
}

void MainStage::frame1() {
    auto* platform = stage();
    platform->setScaleMode(rt::StageScaleMode::NoScale);
    platform->setAlign(rt::StageAlign::TopLeft);
    platform->setQuality(rt::StageQuality::High);
    // `update` divides by these, so they are set before it is called.
    StageData::current().stageWidth = DESIGN_WIDTH;
    StageData::current().stageHeight = DESIGN_HEIGHT;
    update();
    view_rect = {0, 0, DESIGN_WIDTH * StageData::current().scaleX,
                 DESIGN_HEIGHT * StageData::current().scaleY};

    auto self = std::static_pointer_cast<MainStage>(shared_from_this());
    // The layer's factory passes nothing to the `GpuMain` it makes, so the main stage is handed
    // over beforehand.
    GpuMain::init(self);
    auto platformStage = std::static_pointer_cast<rt::Stage>(platform->shared_from_this());
    sl = std::make_shared<rt::gpu::GpuLayer>(
        platformStage, [] { return std::make_shared<GpuMain>(); }, view_rect);
    sl->setHandleLostContext(true);
    // Weak, because this stage owns the layer: a strong capture in the layer's listener would make
    // a cycle. The resize listener sits on the platform stage and does nothing once this object is
    // gone.
    std::weak_ptr<MainStage> weak = self;
    sl->addEventListener(rt::gpu::GpuLayer::ROOT_CREATED, [weak](rt::Event&) {
        if (auto s = weak.lock())
            s->onStart();
    });
    sl->setStageSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    sl->setErrorChecking(false);
    sl->start();
    platform->addEventListener(rt::Event::RESIZE, [weak](rt::Event&) {
        if (auto s = weak.lock())
            s->update();
    });
    stop();
}

void MainStage::frame2() {
    stage()->setScaleMode(rt::StageScaleMode::NoScale);
    stage()->setAlign(rt::StageAlign::TopLeft);
    GameFlow::init(std::static_pointer_cast<rt::MovieClip>(shared_from_this()));
    stop();
    later(START_UP_STEP, [this] { nextFrame(); });
}

void MainStage::frame3() {
    stop();
    std::weak_ptr<MainStage> weak = std::static_pointer_cast<MainStage>(shared_from_this());
    // Each listener goes on before its conversion starts, so one that completes at once is heard.
    EventManager::instantEvent(FieldGpu::dispatcher(), rt::Event::COMPLETE, [weak](rt::Event&) {
        EventManager::instantEvent(PetGpu::dispatcher(), rt::Event::COMPLETE, [weak](rt::Event&) {
            // The inner call captures a plain pointer because it is stored in this stage's own
            // `later_`. A shared pointer there would make the stage keep itself alive while the
            // call waits.
            if (auto s = weak.lock())
                s->later(START_UP_STEP, [s = s.get()] { s->nextFrame(); });
        });
        PetGpu::init();
    });
    FieldGpu::init();
}

void MainStage::frame4() {
    stop();
    std::weak_ptr<MainStage> weak = std::static_pointer_cast<MainStage>(shared_from_this());
    // The playhead is stopped before the listener goes on, so texts that load at once can start it
    // and nothing stops it again. It then plays from frame 4 to the next script, at frame 22.
    EventManager::instantEvent(Localizing::dispatcher(), rt::Event::COMPLETE, [weak](rt::Event&) {
        if (auto s = weak.lock())
            s->play();
    });
    Localizing::init(GameAssets::file("lang/local.xml"));
    LocalizingSprite::init();
}

void MainStage::frame22() {
    stop();
    GameFlow::title();
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf_local")))
        field->setText(lowerCase(rt::Runtime::current().device().language()));
}

void MainStage::frame23() {
    GameFlow::title2();
}

void MainStage::frame24() {
    GameFlow::intro();
    stop();
}

void MainStage::frame25() {
    nextFrame();
}

void MainStage::frame26() {
    GameFlow::game();
    stop();
}

void MainStage::frame29() {
    // The gold display is moved out of sight only at stage 0; at later stages it stays where the
    // layout put it.
    if (Framework::current().data->memoryLoad().isClear != 0)
        return;
    for (const char* name :
         {"tf_gold", "tf_gold_sub", "tf_gold_short", "tf_sec_value", "icon_gold", "viewBG"}) {
        if (auto object = getChildByName(name))
            object->setX(PARKED_X);
    }
}

void MainStage::showCounter() {
    Framework::current().slot<GoldCounter>().updateGold();
}

void MainStage::frame269() {
    Framework::current().sound->ending_bgm();
}

void MainStage::frame357() {
    value_first = 1;
    auto& gold = *GoldManager::getInstance();
    // The reward is credited here, since the HUD's `ending` only displays the amount: 500 gold
    // becomes 501, and a 1 is shown.
    gold.setGold(gold.gold() + value_first);
    Framework::current().ui->ending(value_first);
}

void MainStage::frame360() {
    stop();
    // The saved mark limits the report to the first arrival; the return is scheduled on every
    // arrival.
    if (Framework::current().data->isEnable(MarkFlag::FIRST_ENDING)) {
        Framework::current().data->saveEnable(MarkFlag::FIRST_ENDING);
        FlurryManager::action("firstEnding");
    }
    retryFirst_ = rt::Runtime::current().scheduler().schedule(RETRY_FIRST_DELAY, [this] { onRetryFirst(); });
}

void MainStage::onRetryFirst() {
    // The player may have left the ending meanwhile (a language change); then nothing returns.
    if (currentScene().name != SceneName::ENDING)
        return;
    Framework::current().sound->endingStop();
    SoundMaster::stopAll();
    if (Framework::current().data->isEnable(MarkFlag::ENDING_HOME)) {
        Framework::current().data->saveEnable(MarkFlag::ENDING_HOME);
        FlurryManager::action("ending-home");
    }
    Framework::current().logic->createTipPop();
}

void MainStage::frame361() {
    showCounter();
    // From stage 2 on the chick is heard twice, overlapping.
    if (Framework::current().data->memoryLoad().isClear >= 2)
        Framework::current().sound->chick();
    Framework::current().sound->chick();
    Framework::current().sound->ending_bgm();
}

void MainStage::frame379() {
    Framework::current().sound->knock();
}

void MainStage::frame402() {
    // `savaCan` supplies the amount, which the HUD then only displays.
    value = Framework::current().data->savaCan();
    Framework::current().ui->ending(value);
}

void MainStage::frame433() {
    if (auto* platform = stage())
        platform->setFocus(nullptr);
}

void MainStage::frame463() {
    Framework::current().scene->ending();
    // The overlay may already be gone, so its absence is accepted, and it is detached through its
    // own parent.
    if (auto dark = getChildByName("viewUpgrade_dark")) {
        if (auto* parent = dark->parent())
            parent->removeChild(dark.get());
    }
    Framework::current().scene->endingRetry();
}

void MainStage::frame466() {
    GameFlow::ending2();
    // The five drops are queued together and fall 200 ms apart, from 0.5 s to 1.3 s after this
    // frame. They run on the scheduler, so stopping the playhead does not hold them back.
    for (auto wait : ENDING2_LEMONS)
        later(wait, [] { FeverRain::create(); });
    stop();
}

} // namespace game
