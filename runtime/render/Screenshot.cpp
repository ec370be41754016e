/*
 * Renders a stage into a canvas of its own size and writes it as a PNG file, reporting success as
 * a bool.
 */
#include "runtime/render/Screenshot.h"

#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/PngWriter.h"
#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cctype>

namespace rt::render {

bool Screenshot::save(Renderer& renderer, const Stage& stage, const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lower-casing lets ".PNG" pass; the unsigned char parameter matters because tolower is
    // undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Checked before rendering, so a refused name leaves the renderer's caches and counters
    // untouched.
    if (extension != ".png") {
        Log::error("screenshot: refusing to write " + path.string() + ": the name must end in .png");
        return false;
    }
    Canvas canvas(stage.stageWidth(), stage.stageHeight());
    renderer.renderFrame(canvas, stage);
    return PngWriter::write(path, canvas);
}

} // namespace rt::render
