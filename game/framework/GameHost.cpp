/*
 * Sets up a run, its stage, library and renderer in the constructor and takes them down in the
 * destructor. Frames then drive the game through the display-list hook: listeners first, timelines
 * after. The classes are registered before the library makes the main stage, since the cast to
 * MainStage needs the bound class. Hosts can nest: each remembers the one installed before it and
 * puts it back, so they must be destroyed in reverse order.
 */
#include "game/framework/GameHost.h"

#include "game/framework/Framework.h"
#include "game/framework/GameClasses.h"
#include "game/framework/GameData.h"
#include "game/framework/MainStage.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/GameAssets.h"
#include "game/utils/LinkageManager.h"
#include "runtime/FontLibrary.h"
#include "runtime/FrameLoop.h"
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
    : run_(std::make_unique<Framework>()), stage_(std::make_shared<rt::Stage>(width, height)),
      library_(std::make_shared<rt::SymbolLibrary>()), previous_(installed) {
    installed = this;
    auto& runtime = rt::Runtime::current();
    stage_->setFrameRate(START_FRAME_RATE);
    // The rate source is not taken back when the host goes, so it holds the stage weakly and
    // answers 45 once the stage is gone.
    std::weak_ptr<rt::Stage> weakStage = stage_;
    runtime.frameLoop().setRateSource([weakStage] {
        auto s = weakStage.lock();
        return s ? s->frameRate() : START_FRAME_RATE;
    });
    displayListPhase_ = runtime.frameLoop().hook(rt::FramePhase::DisplayList, [weakStage] {
        if (auto s = weakStage.lock())
            s->broadcastEnterFrame();
        rt::MovieClip::advanceTimelines();
    });

    library_->setRoot("generated", GameAssets::generated());
    registerGameClasses(*library_);
    // A partly read library is only logged, as the game may still run; a missing main stage below
    // ends the program.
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
    // Unhooked first, so no frame can reach the stage while it is being emptied.
    displayListPhase_.reset();
    // The run ends with its display tree: the host lets go of it first, so the main stage goes
    // while the run that made it is still the current one.
    stage_->removeChildren();
    mainStage_.reset();
    input_.reset();
    run_.reset();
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

void GameHost::shutdown() {
    // The data is made by GameFlow::init, so a host closed before that has none to write.
    if (run_->data)
        run_->data->flushPending();
    UpgradeManager::flushPending();
}

} // namespace game
