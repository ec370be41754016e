#pragma once

#include "runtime/render/Canvas.h"

#include <filesystem>

namespace rt::render {

/// Saves canvases as PNG files through SDL_image; needs no window or video driver.
class PngWriter final {
public:
    /// Writes the canvas (straight alpha) to `path`. The file is written under a temporary name
    /// in the same folder and renamed into place, so a failed write never leaves a broken or
    /// half-written picture at `path`. Returns false (and logs why) on failure.
    static bool write(const std::filesystem::path& path, const Canvas& canvas);
};

} // namespace rt::render
