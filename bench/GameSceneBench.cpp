// Headless frames of the play screen while everything moves at once: the pet walking from one
// random point to the next under the follow camera, the ball game bouncing the ball, and a
// burst of 30 confetti pieces over the main stage, started again whenever one is over. The
// game aims at 20,000 headless frames per second and more.

#include "game/PetEvent.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameHost.h"
#include "game/gpu/BallGpu.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/GpuMain.h"
#include "game/gpu/PetGpu.h"
#include "game/gpu/ScrollFieldGpu.h"
#include "game/popup/PopParticle.h"
#include "game/utils/LinkageManager.h"
#include "runtime/FrameLoop.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/gpu/BundleReader.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuLayer.h"
#include "tests/runtime/TestRuntime.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

using namespace std::chrono_literals;

/// The play screen built the way the play logic builds it, without the scene flow around it.
class PlayScene {
public:
    PlayScene() {
        rt::Log::setLevel(rt::LogLevel::Error);
        // The display list's share of a frame, as the game host hooks it.
        std::weak_ptr<rt::Stage> weakStage = stage_;
        hook_ = test_.runtime().frameLoop().hook(rt::FramePhase::DisplayList, [weakStage] {
            if (auto s = weakStage.lock())
                s->broadcastEnterFrame();
            rt::MovieClip::advanceTimelines();
        });
        library_->load(std::filesystem::path(QUILLFEN_ASSET_DIR) / "library");
        game::LinkageManager::setLibrary(library_);
        game::Framework::current().root = std::make_shared<rt::MovieClip>();
        stage_->addChild(game::Framework::current().root);
        game::Framework::current().data = std::make_shared<game::GameData>();
        std::string error;
        const std::filesystem::path bundles = std::filesystem::path(QUILLFEN_GENERATED_DIR) / "bundles";
        game::FieldGpu::bundle() = rt::gpu::BundleReader::readFile(bundles / "field.zip", error);
        game::PetGpu::bundle() = rt::gpu::BundleReader::readFile(bundles / "pet.zip", error);

        layer_->setStageSize(640, 960);
        layer_->start();
        test_.advance(1ms);
        auto root = game::GpuMain::getInst();
        field_ = std::make_shared<game::FieldGpu>();
        root->addChild(field_);

        pet_ = std::make_shared<game::PetGpu>();
        pet_->district = 650;
        field_->pet->addChild(pet_);
        pet_->addEventListener(game::PetGpu::COMPLETE, [this](rt::Event&) { walkOn(); });
        pet_->initActor();
        camera_ = std::make_unique<game::ScrollFieldGpu>(field_->area());
        camera_->fix(pet_);
        walkOn();

        ball_ = game::BallGpu::create();
        ball_->initRect(*field_->area()->getChildByName(game::FieldGpu::RECT));
        field_->area()->addChild(ball_);
        game::BallGpu::current().gravity = 0.25;
        game::BallGpu::dispatcher()->addEventListener(game::BallGpu::BOUND_BOTTOM,
                                                      [this](rt::Event&) { toss(); });
        toss();
        confetti();
    }
    ~PlayScene() {
        camera_.reset();
        hook_.reset();
        layer_.reset();
        stage_->removeChildren();
        stage_.reset();
    }

    void frame() {
        test_.runtime().frameLoop().advanceFrames(1);
        if (!burst_->parent())
            confetti();
    }

    /// What happened, so a run shows that everything moved.
    int walks = 0;
    int tosses = 0;
    int bursts = 0;

private:
    void walkOn() {
        ++walks;
        pet_->setTarget(test_.runtime().random().next() * pet_->district);
        pet_->setState(game::PetEvent::WALK);
    }
    void toss() {
        ++tosses;
        auto& random = test_.runtime().random();
        ball_->setX(pet_->mc->x() + 30);
        ball_->setY(pet_->mc->y() - 150);
        ball_->dx = random.next() * 20;
        ball_->dy = random.next() * -20;
    }
    void confetti() {
        ++bursts;
        burst_ = std::make_shared<game::PopParticle>();
        game::Framework::current().root->addChild(burst_);
    }

    rt::testing::TestRuntime test_;
    game::Framework run_;
    std::shared_ptr<rt::SymbolLibrary> library_ = std::make_shared<rt::SymbolLibrary>();
    std::shared_ptr<rt::Stage> stage_ = std::make_shared<rt::Stage>(640, 960);
    std::shared_ptr<rt::gpu::GpuLayer> layer_ = std::make_shared<rt::gpu::GpuLayer>(
        stage_, [] { return std::make_shared<game::GpuMain>(); }, rt::Rectangle{0, 0, 640, 960});
    std::shared_ptr<game::FieldGpu> field_;
    std::shared_ptr<game::PetGpu> pet_;
    std::unique_ptr<game::ScrollFieldGpu> camera_;
    std::shared_ptr<game::BallGpu> ball_;
    std::shared_ptr<game::PopParticle> burst_;
    rt::FrameHookHandle hook_;
};

void BM_PlayScreenFrames(benchmark::State& state) {
    PlayScene scene;
    for (auto _ : state)
        scene.frame();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["walks"] = scene.walks;
    state.counters["tosses"] = scene.tosses;
    state.counters["bursts"] = scene.bursts;
}
BENCHMARK(BM_PlayScreenFrames);

} // namespace
