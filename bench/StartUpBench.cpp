// The headless game: how fast its frames run on the virtual clock, and how much work the
// start-up to the title costs (the start-up's own delays are virtual and cost nothing), with
// the decoding of the two atlases beside what decoding alone and copying cost.

#include "bench/HeadlessGame.h"
#include "bench/HeapMeter.h"
#include "runtime/BitmapData.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/BundleReader.h"
#include "runtime/net/PictureDecoder.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/Renderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <future>
#include <png.h>
#include <string>
#include <vector>
#include <zip.h>

namespace {

using bench::HeadlessGame;
using bench::HeapMeter;

constexpr double kMB = 1024.0 * 1024.0;

void BM_StartUpToTitle(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = HeapMeter::held();
        HeapMeter::resetPeak();
        HeadlessGame game;
        game.toTitle();
        peak = std::max(peak, HeapMeter::peak() - before);
    }
    state.counters["heapPeakMB"] = static_cast<double>(peak) / kMB;
}
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TitleFrames(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    HeadlessGame game;
    game.toTitle();
    for (auto _ : state)
        game.loop().advanceFrames(1);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitleFrames);

// The software renderer's cost of one frame of the game scene at 640 x 960: the field and the
// pet on the GPU layer, the HUD above, the game moving on a frame between drawings.
void BM_GameSceneRender(benchmark::State& state) {
    rt::Log::setLevel(rt::LogLevel::Error);
    HeadlessGame game;
    game.toGame();
    rt::render::Canvas canvas(640, 960);
    for (auto _ : state) {
        game.loop().advanceFrames(1);
        game.host().renderer().renderFrame(canvas, *game.host().stage());
    }
}
BENCHMARK(BM_GameSceneRender)->Unit(benchmark::kMillisecond);

std::filesystem::path bundleFile(const char* name) {
    return std::filesystem::path(QUILLFEN_GENERATED_DIR) / "bundles" / name;
}

/// The atlas picture of a bundle archive, as the archive holds it.
std::string atlasBytes(const char* bundle) {
    int error = 0;
    zip_t* zip = zip_open(bundleFile(bundle).c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::string bytes;
    if (zip_stat(zip, "atlas0.png", 0, &stat) == 0) {
        bytes.resize(std::size_t(stat.size));
        zip_file_t* file = zip_fopen(zip, "atlas0.png", 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
    }
    zip_discard(zip);
    return bytes;
}

// The two bundles converted side by side, as the start-up's loaders do: the atlas decoding
// that the start-up waits for.
void BM_BundlesConverted(benchmark::State& state) {
    for (auto _ : state) {
        auto convert = [](const char* name) {
            std::string error;
            return rt::gpu::BundleReader::readFile(bundleFile(name), error);
        };
        auto field = std::async(std::launch::async, convert, "field.zip");
        auto pet = std::async(std::launch::async, convert, "pet.zip");
        benchmark::DoNotOptimize(field.get());
        benchmark::DoNotOptimize(pet.get());
    }
}
BENCHMARK(BM_BundlesConverted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The field atlas (the larger one): our decoder, libpng's simplified reader on the same
// bytes, and a plain copy of the decoded pixels.
void BM_FieldAtlasDecode(benchmark::State& state) {
    const std::string bytes = atlasBytes("field.zip");
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = HeapMeter::held();
        HeapMeter::resetPeak();
        std::string error;
        auto data = rt::PictureDecoder::decode(bytes, error);
        benchmark::DoNotOptimize(data);
        peak = std::max(peak, HeapMeter::peak() - before);
    }
    state.counters["heapPeakMB"] = static_cast<double>(peak) / kMB;
}
BENCHMARK(BM_FieldAtlasDecode)->Unit(benchmark::kMillisecond);

void BM_FieldAtlasLibpngAlone(benchmark::State& state) {
    const std::string bytes = atlasBytes("field.zip");
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        png_image_free(&image);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FieldAtlasLibpngAlone)->Unit(benchmark::kMillisecond);

void BM_FieldAtlasCopy(benchmark::State& state) {
    std::string error;
    const auto data = rt::PictureDecoder::decode(atlasBytes("field.zip"), error);
    std::vector<std::uint8_t> copy(data ? data->pixels().size() : 0);
    for (auto _ : state) {
        std::memcpy(copy.data(), data->pixels().data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_FieldAtlasCopy)->Unit(benchmark::kMillisecond);

} // namespace
