#pragma once

#include <filesystem>

namespace game {

/// Where the game's data lives at run time: the shipped assets (the language file, the symbol
/// library, the settings defaults) and the files made at build time (bundles, sounds).
/// The executable may point both elsewhere (--assets); tests use the build's own folders.
class GameAssets final {
public:
    GameAssets() = delete;

    static std::filesystem::path root();
    static std::filesystem::path generated();
    static void setRoot(std::filesystem::path folder);
    static void setGenerated(std::filesystem::path folder);

    /// A file of the shipped assets, by its path under the root ("lang/local.xml").
    static std::filesystem::path file(const std::filesystem::path& relative) { return root() / relative; }
};

} // namespace game
