#pragma once

#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/gpu/BallGpu.h"
#include "game/gpu/CustomCanGpu.h"
#include "game/gpu/FieldGpu.h"
#include "game/gpu/GpuMain.h"
#include "game/gpu/PetGpu.h"
#include "game/media/SoundMaster.h"
#include "game/utils/LinkageManager.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/BundleReader.h"
#include "runtime/gpu/GpuLayer.h"
#include "tests/runtime/RuntimeFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

/// A headless GPU layer (640 x 960 units on a stage of the same pixels) with GpuMain as its
/// root, the two bundles as the build packed them, the field's library pictures, a save store
/// and sound cues whose names are recorded.
class GpuFieldFixture : public rt::testing::RuntimeFixture {
protected:
    /// The test's run: everything it makes goes with the fixture.
    Framework run_;

    void SetUp() override {
        SoundMaster::setResolver([this](const std::string& name) -> std::optional<std::filesystem::path> {
            cues.push_back(name);
            return std::filesystem::path(QUILLFEN_TEST_DATA) / "audio" / "tone.wav";
        });
        Framework::current().root = std::make_shared<rt::MovieClip>();
        Framework::current().data = std::make_shared<GameData>();
        FieldGpu::bundle() = fieldBundle();
        PetGpu::bundle() = petBundle();
        library_ = std::make_shared<rt::SymbolLibrary>();
        library_->load(std::filesystem::path(QUILLFEN_ASSET_DIR) / "library" / "field_pictures.json");
        LinkageManager::setLibrary(library_);

        stage = std::make_shared<rt::Stage>(640, 960);
        layer = std::make_shared<rt::gpu::GpuLayer>(
            stage, [] { return std::make_shared<GpuMain>(); }, rt::Rectangle{0, 0, 640, 960});
        layer->setStageSize(640, 960);
        layer->start();
        advance(std::chrono::milliseconds(1));
        root = GpuMain::getInst();
        ASSERT_TRUE(root);
    }

    void TearDown() override {
        root.reset();
        layer.reset();
        stage.reset();
    }

    /// The bundles are read once for the whole test program: they never change.
    static std::shared_ptr<rt::gpu::Bundle> fieldBundle() {
        static const auto bundle = read("field.zip");
        return bundle;
    }
    static std::shared_ptr<rt::gpu::Bundle> petBundle() {
        static const auto bundle = read("pet.zip");
        return bundle;
    }

    void frames(std::uint64_t n) { runtime().frameLoop().advanceFrames(n); }
    /// Presses and lifts at a point of the GPU stage.
    void tap(double x, double y) {
        layer->pointerDown(x, y);
        layer->pointerUp(x, y);
    }
    CustomData& looks() { return *Framework::current().data->custom; }
    bool cuePlayed(const std::string& name) const {
        return std::find(cues.begin(), cues.end(), name) != cues.end();
    }

    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::gpu::GpuLayer> layer;
    std::shared_ptr<GpuMain> root;
    /// Sound classes looked up, in order (each at most once per test: the player keeps them).
    std::vector<std::string> cues;

private:
    static std::shared_ptr<rt::gpu::Bundle> read(const char* name) {
        std::string error;
        auto bundle = rt::gpu::BundleReader::readFile(
            std::filesystem::path(QUILLFEN_GENERATED_DIR) / "bundles" / name, error);
        EXPECT_TRUE(bundle) << error;
        return bundle;
    }

    std::shared_ptr<rt::SymbolLibrary> library_;
};

} // namespace game::testing
