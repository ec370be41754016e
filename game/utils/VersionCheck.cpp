#include "game/utils/VersionCheck.h"

#include <utility>

namespace game {

VersionCheck::VersionCheck(std::string url) : url_(std::move(url)) {}

} // namespace game
