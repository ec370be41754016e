#pragma once

#include <filesystem>

namespace rt {
class Stage;
}

namespace rt::render {

class Renderer;

/// The script mode's `screenshot FILE`: renders the stage's current frame at its pixel size
/// with the software renderer and saves it as PNG. Works headless (no window, no display).
///
/// The file name comes from a script, so only names ending in ".png" are written: a typo or a
/// hostile script cannot replace a save store or any other file with a picture.
class Screenshot final {
public:
    /// Returns false (and logs why) when the name does not end in ".png", the stage has no
    /// size or the file could not be written.
    static bool save(Renderer& renderer, const Stage& stage, const std::filesystem::path& path);
};

} // namespace rt::render
