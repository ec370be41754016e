#include "game/FeverRain.h"

namespace game {

namespace {
std::size_t created = 0;
} // namespace

std::shared_ptr<FeverRain> FeverRain::create() {
    ++created;
    return std::make_shared<FeverRain>();
}

std::size_t FeverRain::createdCount() {
    return created;
}

} // namespace game
