/*
 * Keeps both data folders as process-wide paths that start from build-time macros. The getters
 * return copies, so a setter affects later calls but not paths already handed out.
 */
#include "game/utils/GameAssets.h"

#include <utility>

namespace game {

namespace {
std::filesystem::path rootFolder = QUILLFEN_ASSET_DIR;
std::filesystem::path generatedFolder = QUILLFEN_GENERATED_DIR;
} // namespace

std::filesystem::path GameAssets::root() {
    return rootFolder;
}

std::filesystem::path GameAssets::generated() {
    return generatedFolder;
}

void GameAssets::setRoot(std::filesystem::path folder) {
    rootFolder = std::move(folder);
}

void GameAssets::setGenerated(std::filesystem::path folder) {
    generatedFolder = std::move(folder);
}

} // namespace game
