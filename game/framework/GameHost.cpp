#include "game/framework/GameHost.h"

#include "game/GoldManager.h"
#include "game/TutoriHand.h"
#include "game/framework/Framework.h"
#include "game/framework/GameClasses.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "game/framework/MainStage.h"
#include "game/gpu/BallGpu.h"
#include "game/gpu/CustomCanGpu.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/PetGpu.h"
#include "game/media/SoundMaster.h"
#include "game/mobile/ad/ADTimer.h"
#include "game/popup/PopBallResult.h"
#include "game/ui/CpsSampler.h"
#include "game/ui/LinkGemGrant.h"
#include "game/ui/RankingButton.h"
#include "game/ui/ViewerCps.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/GameAssets.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/LocalizingSprite.h"
#include "runtime/FontLibrary.h"
#include "runtime/InputRouter.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/gpu/GpuRenderer.h"
#include "runtime/render/Renderer.h"

#include <cstdlib>

namespace game {

namespace {
GameHost* installed = nullptr;
constexpr double START_FRAME_RATE = 45;
} // namespace

GameHost::GameHost(int width, int height)
    : stage_(std::make_shared<rt::Stage>(width, height)), library_(std::make_shared<rt::SymbolLibrary>()),
      previous_(installed) {
    installed = this;
    auto& runtime = rt::Runtime::current();
    stage_->setFrameRate(START_FRAME_RATE);
    std::weak_ptr<rt::Stage> weakStage = stage_;
    runtime.frameLoop().setRateSource([weakStage] {
        auto s = weakStage.lock();
        return s ? s->frameRate() : START_FRAME_RATE;
    });
    hooks_.push_back(runtime.frameLoop().addHook(rt::FramePhase::DisplayList, [weakStage] {
        if (auto s = weakStage.lock())
            s->broadcastEnterFrame();
        rt::MovieClip::advanceTimelines();
    }));

    library_->setRoot("generated", GameAssets::generated());
    registerGameClasses(*library_);
    if (!library_->load(GameAssets::file("library")))
        rt::Log::error("the symbol library could not be read in full");
    LinkageManager::setLibrary(library_);

    mainStage_ = std::dynamic_pointer_cast<MainStage>(library_->createClip(MainStage::LINKAGE));
    if (!mainStage_) {
        rt::Log::error("the library has no main stage; nothing to run");
        std::abort();
    }
    stage_->addChild(mainStage_);
    input_ = std::make_unique<rt::InputRouter>(stage_);
    renderer_ = std::make_unique<rt::render::Renderer>(rt::FontLibrary::instance());
    renderer_->setUnderlay(rt::gpu::GpuRenderer::underlay());
}

GameHost::~GameHost() {
    resetRun();
    if (auto* runtime = rt::Runtime::tryCurrent()) {
        for (auto id : hooks_)
            runtime->frameLoop().removeHook(id);
    }
    stage_->removeChildren();
    installed = previous_;
}

GameHost& GameHost::current() {
    if (!installed) {
        rt::Log::error("no game host installed");
        std::abort();
    }
    return *installed;
}

GameHost* GameHost::tryCurrent() {
    return installed;
}

void GameHost::resetRun() {
    Framework::reset();
    GoldManager::resetInstance();
    FirebaseManager::reset();
    SoundMaster::reset();
    ADTimer::reset();
    Localizing::reset();
    LocalizingSprite::reset();
    GameFont::reset();
    UpgradeManager::data.reset();
    UpgradeManager::data.superReset();
    UpgradeManager::data_lv20.clear();
    FieldGpu::bundle.reset();
    PetGpu::bundle.reset();
    PopBallResult::reset();
    BallGpu::gravity = 0;
    CustomCanGpu::enable = true;
    TutoriHand::resetInstance();
    LinkGemGrant::current().reset();
    RankingButton::count() = 0;
    ViewerCps::sampler() = CpsSampler{};
}

void GameHost::shutdown() {
    if (Framework::data)
        Framework::data->flushPending();
    UpgradeManager::flushPending();
}

} // namespace game
